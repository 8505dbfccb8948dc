// SPDX-License-Identifier: MIT
#pragma once
// The few host file primitives DOS's drives stand on, one implementation a
// host (host_files_posix.cpp, host_files_windows.cpp). Every DOS rule lives
// above them, in dos_files.cpp; these only open, look at, list, make and
// remove host entries, each step below a drive's directory handle and
// never out of it.
//
// Host names and host paths are UTF-8 on every host. A name is one entry of
// a directory; `names` are the host names of a path below a drive's root.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fn {

// How host paths are resolved below a drive's directory.
enum class LinkRule : uint8_t {
  kBeneath,  // relative links that stay inside work (openat2 with RESOLVE_BENEATH)
  kNoLinks,  // every link refused: where openat2 is missing, and on Windows
};

namespace host_files {

// An open host object, a directory or a file (a descriptor, a handle),
// closed when it goes.
class Object {
 public:
  static constexpr intptr_t kNone = -1;
  Object() = default;
  explicit Object(intptr_t native) : native_(native) {}
  ~Object();
  Object(Object&& o) noexcept : native_(o.native_) { o.native_ = kNone; }
  Object& operator=(Object&& o) noexcept {
    std::swap(native_, o.native_);
    return *this;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  intptr_t get() const { return native_; }
  explicit operator bool() const { return native_ != kNone; }

 private:
  intptr_t native_ = kNone;
};

// Why a step failed: the name is not there, or it is there and refused.
enum class Fault : uint8_t { kNone, kMissing, kRefused };

// What an open is for.
enum class Use : uint8_t {
  kDirectory,  // a directory, to open names in and list
  kLook,       // anything, for Look only: nothing is read, no device touched
  kRead,       // a file, to read; opened without waiting
};

enum class Kind : uint8_t {
  kFile,       // a regular file
  kDirectory,
  kLink,       // a symbolic link itself (never followed here)
  kOther,      // a device, FIFO, socket or anything else
};

// Which object a name leads to: equal for one object under two names.
struct Identity {
  uint64_t volume = 0, index = 0;
  bool operator==(const Identity&) const = default;
};

struct Info {
  Kind kind = Kind::kOther;
  uint64_t size = 0;
  Identity id;
};

// What a directory's listing may have changed since: its identity, its
// times (nanoseconds since 1970) and, where the host keeps them, its size
// and link count.
struct Stamp {
  Identity id;
  int64_t modified = 0, changed = 0;
  uint64_t size = 0, links = 0;
  bool operator==(const Stamp&) const = default;
};

// The rule this host resolves links by.
LinkRule DefaultLinkRule();

// A drive's directory, opened from a host path (as the user gives it,
// links included).
Object OpenDrive(const std::string& path);
// The host path of an existing directory with every link resolved, as the
// host spells it (an absolute path); empty where there is none.
std::string CanonicalPath(const std::string& path);
// The host names that lead from directory `root` to `path` (both as
// CanonicalPath gives them), where path lies at or below root.
std::optional<std::vector<std::string>> NamesBelow(const std::string& root,
                                                   const std::string& path);

// Opens names (host names below the drive's root) without leaving the
// drive; none where a name is missing, a link leads out (or any link, by
// kNoLinks), or what it reaches does not suit `use`. Where `fault` is
// given it tells why.
Object OpenBeneath(const Object& root, const std::vector<std::string>& names, Use use,
                   LinkRule rule, Fault* fault = nullptr);
// Opens the last of names, a child of parent (which holds the names before
// it): one step from the parent, where the child is no link; a link is
// resolved from the root as OpenBeneath resolves it.
Object OpenChild(const Object& root, const Object& parent, const std::vector<std::string>& names,
                 Use use, LinkRule rule);

std::optional<Info> Look(const Object& object);
// The entry `name` of directory dir itself, never followed.
std::optional<Info> LookAt(const Object& dir, const std::string& name);
// Whether dir holds an entry spelled exactly `name` (byte for byte) among
// those List gives.
bool HasEntry(const Object& dir, const std::string& name);
// Every entry's name of directory dir, in no order, as the host holds it
// (any bytes on POSIX; UTF-8 of Windows's UTF-16); false where it cannot be
// read. Entries the host keeps for itself (Windows's device names) and
// reparse points are left out.
bool List(const Object& dir, const std::function<void(std::string_view)>& each);
std::optional<Stamp> StampOf(const Object& dir);
// The host's clock, coarse as directory times are, in nanoseconds since 1970.
int64_t Now();

// A new directory `name` in parent.
Fault MakeDirectory(const Object& parent, const std::string& name);
// Removes the empty directory names.back(), a child of parent.
Fault RemoveDirectory(const Object& root, const Object& parent,
                      const std::vector<std::string>& names);

// Reads up to count bytes from offset; the bytes read (0 at the end), or
// none where the read fails.
std::optional<size_t> ReadAt(const Object& file, void* buffer, size_t count, uint64_t offset);
std::optional<uint64_t> SizeOf(const Object& file);

// --- For a program that shares DOS's current directory (Harbour) ---
// The process's current directory; empty where it has none.
std::string CurrentDirectory();
std::optional<Identity> IdentityOf(const std::string& path);
// Makes directory dir the process's current directory.
bool EnterDirectory(const Object& dir);

}  // namespace host_files
}  // namespace fn
