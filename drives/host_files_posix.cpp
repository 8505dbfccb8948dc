// SPDX-License-Identifier: MIT
// The drives' host primitives on POSIX hosts (Linux): descriptors opened
// O_PATH, every path below a drive resolved by openat2 with
// RESOLVE_BENEATH, or, where openat2 is missing, by a walk that refuses
// every symbolic link.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>

#include "drives/host_files.h"

namespace fn::host_files {

namespace {

// Issued as a raw system call, which reports failure as -1 with the reason in errno. The structure
// is zeroed first because the kernel rejects a nonzero mode when nothing is being created.
long Openat2(int dirFd, const char* path, int flags, uint64_t resolve) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.resolve = resolve;
  return ::syscall(SYS_openat2, dirFd, path, &how, sizeof how);
}

int Fd(const Object& o) { return static_cast<int>(o.get()); }
// Leaves errno alone, so a caller can still read why the open failed after wrapping the result.
Object Own(long fd) { return Object(fd >= 0 ? static_cast<intptr_t>(fd) : Object::kNone); }

int FlagsFor(Use use) {
  switch (use) {
    case Use::kDirectory:
      return O_PATH | O_DIRECTORY | O_CLOEXEC;
    case Use::kLook:
      return O_PATH | O_CLOEXEC;
    case Use::kRead:
      break;
  }
  // Without waiting: a FIFO with no writer, a device, never blocks the open.
  return O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
}

// A file opened to read reads as any other once it is known to be one.
Object Settled(Object o, Use use) {
  // Only a regular file loses O_NONBLOCK; a FIFO or device opened by kRead keeps it, so later
  // reads don't wait either.
  if (o && use == Use::kRead) {
    struct stat st;
    if (::fstat(Fd(o), &st) == 0 && S_ISREG(st.st_mode))
      ::fcntl(Fd(o), F_SETFL, ::fcntl(Fd(o), F_GETFL) & ~O_NONBLOCK);
  }
  return o;
}

// Only ENOENT counts as missing. A path that runs through a regular file gives ENOTDIR, and a
// refused link gives ELOOP or EXDEV; these are all kRefused.
Fault FaultOf(int error) { return error == ENOENT ? Fault::kMissing : Fault::kRefused; }

Identity IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

Info InfoOf(const struct stat& st) {
  Kind kind = Kind::kOther;
  if (S_ISREG(st.st_mode)) kind = Kind::kFile;
  if (S_ISDIR(st.st_mode)) kind = Kind::kDirectory;
  if (S_ISLNK(st.st_mode)) kind = Kind::kLink;
  return {kind, static_cast<uint64_t>(st.st_size), IdOf(st)};
}

// 2 s and 5 ns become 2000000005.
int64_t Ns(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

}  // namespace

Object::~Object() {
  if (native_ != kNone) ::close(static_cast<int>(native_));
}

LinkRule DefaultLinkRule() {
  // Probed once, on first use, and kept for the life of the process. An error other than the two
  // below still shows that the call exists, so the rule stays kBeneath.
  static const LinkRule rule = [] {
    const long fd = Openat2(AT_FDCWD, ".", O_PATH | O_CLOEXEC, RESOLVE_BENEATH);
    if (fd >= 0) {
      ::close(static_cast<int>(fd));
      return LinkRule::kBeneath;
    }
    // ENOSYS on kernels before 5.6; EPERM where a seccomp filter hides it.
    return (errno == ENOSYS || errno == EPERM) ? LinkRule::kNoLinks : LinkRule::kBeneath;
  }();
  return rule;
}

Object OpenDrive(const std::string& path) {
  return Own(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical(path, ec);
  return ec ? std::string() : p.string();
}

std::optional<std::vector<std::string>> NamesBelow(const std::string& root,
                                                   const std::string& path) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return std::nullopt;
  // A shared prefix must end at a separator: with root /srv/dos, the path /srv/dosbox is refused
  // because 'b' follows the prefix. Root "/" already ends in its separator and is exempt.
  if (path.size() > root.size() && root != "/" && path[root.size()] != '/') return std::nullopt;
  std::vector<std::string> names;
  std::string part;
  // Runs one step past the last character so that the final name is pushed too. Root /srv/dos and
  // path /srv/dos/A/B give A and B; equal paths give an empty list.
  for (size_t i = root.size(); i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!part.empty()) names.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return names;
}

// With openat2 the whole path resolves in one step beneath the root, links
// that stay inside included; the walk refuses every link instead.
Object OpenBeneath(const Object& root, const std::vector<std::string>& names, Use use,
                   LinkRule rule, Fault* fault) {
  const int flags = FlagsFor(use);
  // The fault is taken from errno before Settled runs, since its calls may overwrite errno.
  auto done = [&](Object o) {
    if (fault != nullptr) *fault = o ? Fault::kNone : FaultOf(errno);
    return Settled(std::move(o), use);
  };
  if (rule == LinkRule::kBeneath) {
    // Starting from "." keeps the path relative and makes an empty list open the root itself;
    // names A and B give "./A/B".
    std::string path = ".";
    for (const std::string& n : names) path += "/" + n;
    // EAGAIN: a rename raced the resolution; a few tries settle it.
    long fd = -1;
    for (int tries = 0; tries < 8; ++tries) {
      fd = Openat2(Fd(root), path.c_str(), flags, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
      if (fd >= 0 || errno != EAGAIN) break;
    }
    return done(Own(fd));
  }
  if (names.empty()) return done(Own(::openat(Fd(root), ".", flags)));
  // A descriptor separate from the caller's root, because each step of the walk closes the one it
  // came from.
  Object cur = Own(::openat(Fd(root), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (size_t i = 0; cur && i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    cur = Own(::openat(Fd(cur), names[i].c_str(),
                       (last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW));
    struct stat st;
    // O_PATH with O_NOFOLLOW opens a link itself rather than failing.
    if (cur && ::fstat(Fd(cur), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Dropping the link's descriptor calls close, so errno is set only afterwards, for done to
      // report kRefused.
      cur = Object();
      errno = ELOOP;
    }
  }
  return done(std::move(cur));
}

Object OpenChild(const Object& root, const Object& parent, const std::vector<std::string>& names,
                 Use use, LinkRule rule) {
  const int flags = FlagsFor(use);
  // names must hold at least one entry here.
  const char* name = names.back().c_str();
  if (rule == LinkRule::kBeneath) {
    long fd = -1;
    for (int tries = 0; tries < 8; ++tries) {
      fd = Openat2(Fd(parent), name, flags,
                   RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
      if (fd >= 0 || errno != EAGAIN) break;
    }
    // RESOLVE_NO_SYMLINKS turns a link into ELOOP, the one error that leads to a second attempt
    // from the root. A link in A pointing to ../B leaves the parent but stays inside the drive, so
    // it can't be resolved from the parent alone.
    if (fd >= 0 || errno != ELOOP) return Settled(Own(fd), use);
    return OpenBeneath(root, names, use, rule);
  }
  Object o = Own(::openat(Fd(parent), name, flags | O_NOFOLLOW));
  struct stat st;
  if (o && ::fstat(Fd(o), &st) == 0 && S_ISLNK(st.st_mode)) return Object();
  return Settled(std::move(o), use);
}

std::optional<Info> Look(const Object& object) {
  struct stat st;
  if (!object || ::fstat(Fd(object), &st) != 0) return std::nullopt;
  return InfoOf(st);
}

std::optional<Info> LookAt(const Object& dir, const std::string& name) {
  struct stat st;
  if (::fstatat(Fd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return InfoOf(st);
}

bool HasEntry(const Object& dir, const std::string& name) {
  struct stat st;
  // The entry itself is looked at, so a link whose target is gone still counts as present.
  return ::fstatat(Fd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool List(const Object& dir, const std::function<void(std::string_view)>& each) {
  // An O_PATH descriptor can't be read, so the directory is reopened for reading; this also starts
  // each listing from the beginning.
  const int fd = ::openat(Fd(dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (d == nullptr) {
    // fdopendir takes over the descriptor only when it succeeds; after that closedir closes it.
    if (fd >= 0) ::close(fd);
    return false;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") each(name);
  }
  ::closedir(d);
  return true;
}

std::optional<Stamp> StampOf(const Object& dir) {
  struct stat st;
  if (::fstat(Fd(dir), &st) != 0) return std::nullopt;
  return Stamp{IdOf(st), Ns(st.st_mtim), Ns(st.st_ctim), static_cast<uint64_t>(st.st_size),
               static_cast<uint64_t>(st.st_nlink)};
}

int64_t Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return Ns(t);
}

Fault MakeDirectory(const Object& parent, const std::string& name) {
  // The process's umask narrows the mode. A name already taken gives EEXIST, hence kRefused.
  if (::mkdirat(Fd(parent), name.c_str(), 0777) == 0) return Fault::kNone;
  return FaultOf(errno);
}

Fault RemoveDirectory(const Object&, const Object& parent, const std::vector<std::string>& names) {
  // A directory that still has entries is refused by the kernel, and a link is not followed.
  if (::unlinkat(Fd(parent), names.back().c_str(), AT_REMOVEDIR) == 0) return Fault::kNone;
  return FaultOf(errno);
}

std::optional<size_t> ReadAt(const Object& file, void* buffer, size_t count, uint64_t offset) {
  size_t done = 0;
  // A short read is continued: if 100 bytes are wanted and 60 arrive, the next call asks for 40 at
  // offset + 60. The file position isn't moved.
  while (done < count) {
    const ssize_t got = ::pread(Fd(file), static_cast<char*>(buffer) + done, count - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // An error discards the count even if earlier rounds filled part of the buffer.
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::optional<uint64_t> SizeOf(const Object& file) {
  struct stat st;
  if (::fstat(Fd(file), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  const char* cwd = ::getcwd(buffer, sizeof buffer);
  return cwd != nullptr ? std::string(cwd) : std::string();
}

std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat st;
  // Unlike LookAt, this follows links, so the identity is the target's.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdOf(st);
}

// The change applies to every thread of the process.
bool EnterDirectory(const Object& dir) { return dir && ::fchdir(Fd(dir)) == 0; }

}  // namespace fn::host_files
