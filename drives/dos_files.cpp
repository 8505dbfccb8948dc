// SPDX-License-Identifier: MIT
#include "drives/dos_files.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <list>
#include <unordered_map>
#include <utility>

namespace fn {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32  // Windows keeps its files in dos_files_windows.cpp
// An open host descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};
#endif

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool Refused(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

#ifndef _WIN32
long Openat2(int dirFd, const char* path, int flags, uint64_t resolve) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.resolve = resolve;
  return ::syscall(SYS_openat2, dirFd, path, &how, sizeof how);
}

LinkRule DefaultLinkRule() {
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
#endif

}  // namespace

#ifndef _WIN32
struct DosFiles::Place {
  char drive = 'C';
  std::vector<std::string> dirs;     // host names of the directories that hold the last name
  std::string dosName;               // the last name in DOS's form; empty: the root itself
  std::optional<std::string> entry;  // its host name, when it exists
  bool device = false;               // the last name is a DOS device's
  Fd parent;                         // the directory that holds it (O_PATH)

  std::vector<std::string> Names() const {
    std::vector<std::string> n = dirs;
    if (entry) n.push_back(*entry);
    return n;
  }
};
#endif

std::optional<std::string> DosFiles::DosName(std::string_view given) {
  std::string s(given);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s == "." || s == "..") return s;
  const size_t dot = s.find('.');
  std::string base = s.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : s.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string::npos) return std::nullopt;
  for (char c : s)
    if (c != '.' && Refused(static_cast<unsigned char>(c))) return std::nullopt;
  base.resize(std::min<size_t>(base.size(), 8));
  ext.resize(std::min<size_t>(ext.size(), 3));
  std::string name = ext.empty() ? base : base + "." + ext;
  std::transform(name.begin(), name.end(), name.begin(), UpperAscii);
  return name;
}

bool DosFiles::IsDosName(std::string_view hostName) {
  auto n = DosName(hostName);
  if (!n || *n == "." || *n == ".." || IsDeviceName(*n)) return false;
  std::string upper(hostName);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
  return *n == upper;
}

bool DosFiles::IsDeviceName(std::string_view dosName) {
  const std::string_view base = dosName.substr(0, dosName.find('.'));
  // clang-format off
  static constexpr std::string_view kDevices[] = {
      "CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  // clang-format on
  return std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
}

std::string DosFiles::AliasFor(std::string_view hostName) {
  if (IsDosName(hostName)) return *DosName(hostName);
  auto keep = [](std::string_view part, size_t most) {
    std::string s;
    for (char c : part) {
      const auto u = static_cast<unsigned char>(c);
      if (u > 0x20 && u < 0x7F && c != '.' && !Refused(u) && s.size() < most) s += UpperAscii(c);
    }
    return s;
  };
  const size_t dot = hostName.rfind('.');
  std::string base = keep(hostName.substr(0, dot), 8);
  const std::string ext = dot == std::string_view::npos ? "" : keep(hostName.substr(dot + 1), 3);
  if (base.empty() || IsDeviceName(base)) base = "FILE";
  return ext.empty() ? base : base + "." + ext;
}

#ifndef _WIN32
DosFiles::DosFiles(std::map<char, fs::path> drives, int maxHandles)
    : folded_(std::make_unique<FoldedNames>()),
      handles_(static_cast<size_t>(maxHandles)),
      links_(DefaultLinkRule()) {
  for (auto& [letter, root] : drives) {
    Drive d;
    std::error_code ec;
    fs::path dir = root;
    if (fs::is_regular_file(root, ec)) {
      d.onlyEntry = root.filename().string();
      d.onlyDos = AliasFor(d.onlyEntry);
      dir = root.parent_path().empty() ? fs::path(".") : root.parent_path();
    }
    d.fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    d.hostRoot = fs::canonical(dir, ec).string();
    drives_[UpperAscii(letter)] = std::move(d);
  }
  if (drives_.count('C') != 0 || drives_.empty())
    current_ = 'C';
  else
    current_ = drives_.begin()->first;
}

DosFiles::~DosFiles() {
  for (Handle& h : handles_)
    if (h.fd >= 0) ::close(h.fd);
  for (auto& [letter, d] : drives_)
    if (d.fd >= 0) ::close(d.fd);
}

// Opens names (host names below the drive's root) without leaving the drive.
// With openat2 the whole path resolves in one step beneath the root, links
// that stay inside included; the walk refuses every link instead.
int DosFiles::OpenBeneath(const Drive& d, const std::vector<std::string>& names, int flags) const {
  flags |= O_CLOEXEC;
  if (links_ == LinkRule::kBeneath) {
    std::string path = ".";
    for (const std::string& n : names) path += "/" + n;
    // EAGAIN: a rename raced the resolution; a few tries settle it.
    long fd = -1;
    for (int tries = 0; tries < 8; ++tries) {
      fd = Openat2(d.fd, path.c_str(), flags, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
      if (fd >= 0 || errno != EAGAIN) break;
    }
    return static_cast<int>(fd);
  }
  Fd cur(::openat(d.fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (size_t i = 0; cur && i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    cur = Fd(::openat(cur.get(), names[i].c_str(),
                      (last ? flags : O_PATH | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW));
    struct stat st;
    // O_PATH with O_NOFOLLOW opens a link itself rather than failing.
    if (cur && ::fstat(cur.get(), &st) == 0 && S_ISLNK(st.st_mode)) {
      cur = Fd();
      errno = ELOOP;
    }
  }
  if (names.empty() && cur && (flags & O_PATH) == 0) return ::openat(d.fd, ".", flags);
  return cur.release();
}

// Opens the last of names (host names below the drive's root), a child of
// parentFd, which holds the names before it. Where the child is no link
// this is one step from the parent, so a walk down a path costs one step a
// directory; a link is resolved with the whole path again, as OpenBeneath
// resolves it.
int DosFiles::OpenChild(const Drive& d, int parentFd, const std::vector<std::string>& names,
                        int flags) const {
  flags |= O_CLOEXEC;
  const char* name = names.back().c_str();
  if (links_ == LinkRule::kBeneath) {
    long fd = -1;
    for (int tries = 0; tries < 8; ++tries) {
      fd = Openat2(parentFd, name, flags,
                   RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
      if (fd >= 0 || errno != EAGAIN) break;
    }
    if (fd >= 0 || errno != ELOOP) return static_cast<int>(fd);
    return OpenBeneath(d, names, flags);
  }
  Fd fd(::openat(parentFd, name, flags | O_NOFOLLOW));
  struct stat st;
  if (fd && ::fstat(fd.get(), &st) == 0 && S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return -1;
  }
  return fd.release();
}

// The DOS names of one directory's entries that are not spelled as their
// DOS names (lower or mixed case), each with the host name FindEntry
// chooses for it, kept while the directory's identity and times stay as
// they were when it was read. A directory changed in the same clock tick
// as it was read may change again unseen, so it is read again at its next
// lookup. Bounded: the 64 directories used last, up to 64 MiB of names.
class DosFiles::FoldedNames {
 public:
  // The entry of dirFd that DOS knows as dosName among those spelled
  // otherwise than dosName; none when no such entry exists.
  std::optional<std::string> Find(int dirFd, const std::string& dosName) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0) return std::nullopt;
    const Stamp now = StampOf(st);
    auto it = std::find_if(dirs_.begin(), dirs_.end(), [&](const Dir& d) {
      return d.stamp.dev == now.dev && d.stamp.ino == now.ino;
    });
    if (it != dirs_.end() && !it->racy && it->stamp == now) {
      dirs_.splice(dirs_.begin(), dirs_, it);
      auto name = it->names.find(dosName);
      if (name == it->names.end()) return std::nullopt;
      struct stat entry;
      if (::fstatat(dirFd, name->second.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        return name->second;
    }
    if (it != dirs_.end()) Drop(it);

    Dir fresh;
    fresh.stamp = now;
    timespec read{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &read);
    fresh.racy = Racy(now.mtime, read) || Racy(now.ctime, read);
    std::optional<std::string> found;
    bool keep = true;
    Fd list(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = list ? ::fdopendir(list.release()) : nullptr;
    if (dir == nullptr) return std::nullopt;
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view name = e->d_name;
      if (!IsDosName(name)) continue;
      std::string folded = *DosName(name);
      if (folded == name) continue;  // reached as it stands
      if (folded == dosName && (!found || name < *found)) found = std::string(name);
      if (!keep) continue;
      auto [slot, added] = fresh.names.try_emplace(std::move(folded), name);
      if (added) {
        fresh.bytes += kEntryBytes + slot->first.size() + slot->second.size();
      } else if (name < slot->second) {
        fresh.bytes = fresh.bytes - slot->second.size() + name.size();
        slot->second = name;
      }
      if (fresh.bytes > kMostBytes) {
        keep = false;  // too large to keep: this lookup reads it through
        fresh.names.clear();
      }
    }
    ::closedir(dir);
    if (keep) {
      while (!dirs_.empty() && (dirs_.size() >= kMostDirs || bytes_ + fresh.bytes > kMostBytes))
        Drop(std::prev(dirs_.end()));
      bytes_ += fresh.bytes;
      dirs_.push_front(std::move(fresh));
    }
    return found;
  }

 private:
  static constexpr size_t kMostDirs = 64;
  static constexpr size_t kMostBytes = size_t{64} << 20;
  static constexpr size_t kEntryBytes = 96;  // what a kept name costs beyond its characters

  struct Stamp {
    dev_t dev;
    ino_t ino;
    timespec mtime, ctime;
    off_t size;
    nlink_t links;
    bool operator==(const Stamp& o) const {
      auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
      };
      return dev == o.dev && ino == o.ino && same(mtime, o.mtime) && same(ctime, o.ctime) &&
             size == o.size && links == o.links;
    }
  };
  struct Dir {
    Stamp stamp;
    bool racy = false;
    std::unordered_map<std::string, std::string> names;
    size_t bytes = 0;
  };

  static Stamp StampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_size, st.st_nlink};
  }
  // A time at or after the moment the reading began may be given again to
  // a change made after the reading, so it tells nothing; one well in the
  // future (a clock set back, a time set by hand) cannot be.
  static bool Racy(const timespec& t, const timespec& read) {
    auto ns = [](const timespec& x) { return x.tv_sec * 1'000'000'000LL + x.tv_nsec; };
    return ns(t) >= ns(read) && ns(t) - ns(read) < 2'000'000'000LL;
  }
  void Drop(std::list<Dir>::iterator it) {
    bytes_ -= it->bytes;
    dirs_.erase(it);
  }

  std::list<Dir> dirs_;  // the one used last first
  size_t bytes_ = 0;
};

// The host entry of directory dirFd that DOS knows as dosName: an entry whose
// name is a DOS name and matches without regard to case; the one spelled in
// upper case first, else the lowest in byte order, so the choice is the same
// on every run.
std::optional<std::string> DosFiles::FindEntry(const Drive& d, int dirFd, size_t depth,
                                               const std::string& dosName) const {
  if (!d.onlyEntry.empty()) {
    if (depth == 0 && dosName == d.onlyDos) return d.onlyEntry;
    return std::nullopt;
  }
  struct stat st;
  if (::fstatat(dirFd, dosName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return dosName;
  return folded_->Find(dirFd, dosName);
}

// A DOS path made plain as DOS makes it (names in DOS's form, `.` dropped,
// `..` dropping the name before it and never climbing above the root), then
// found on the host one directory at a time below the drive's root.
std::optional<DosFiles::Place> DosFiles::Resolve(const std::string& dosPath, uint16_t lastNameError,
                                                 uint16_t* error) const {
  *error = dos_error::kPathNotFound;
  if (dosPath.empty()) return std::nullopt;  // an empty path names nothing
  std::string rest = dosPath;
  Place p;
  p.drive = current_;
  if (rest.size() >= 2 && rest[1] == ':') {
    p.drive = UpperAscii(rest[0]);
    rest.erase(0, 2);
  }
  auto it = drives_.find(p.drive);
  if (it == drives_.end()) {
    *error = dos_error::kInvalidDrive;
    return std::nullopt;
  }
  const Drive& d = it->second;
  if (d.fd < 0) return std::nullopt;

  std::vector<std::string> given;
  std::string part;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
      while (!part.empty() && part.back() == ' ') part.pop_back();
      if (!part.empty()) given.push_back(part);
      part.clear();
    } else {
      part += rest[i];
    }
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute && d.lost) return std::nullopt;
  std::vector<std::string> names;
  if (!absolute)
    for (const std::string& n : d.cwd) names.push_back(*DosName(n));
  for (size_t i = 0; i < given.size(); ++i) {
    auto n = DosName(given[i]);
    if (!n) {
      if (i + 1 == given.size()) *error = lastNameError;
      return std::nullopt;
    }
    if (*n == ".") continue;
    if (*n == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(*n);
  }

  // A device is no directory: a path through one leads nowhere.
  for (size_t i = 0; i + 1 < names.size(); ++i)
    if (IsDeviceName(names[i])) return std::nullopt;
  // Each directory is opened from the one above it, held open meanwhile.
  Fd dir(OpenBeneath(d, {}, O_PATH | O_DIRECTORY));
  for (size_t i = 0; dir && i + 1 < names.size(); ++i) {
    auto e = FindEntry(d, dir.get(), i, names[i]);
    if (!e) return std::nullopt;
    p.dirs.push_back(*e);
    dir = Fd(OpenChild(d, dir.get(), p.dirs, O_PATH | O_DIRECTORY));
  }
  if (!dir) return std::nullopt;
  p.parent = std::move(dir);
  if (!names.empty()) {
    p.dosName = names.back();
    p.device = IsDeviceName(p.dosName);
    if (!p.device) p.entry = FindEntry(d, p.parent.get(), p.dirs.size(), p.dosName);
  }
  *error = 0;
  return p;
}

DosAnswer DosFiles::MakeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  const Drive& d = drives_.at(p->drive);
  if (p->dosName.empty() || p->entry || p->device || !d.onlyEntry.empty())
    return {false, dos_error::kAccessDenied};  // the root, or a name that exists
  std::string made = p->dosName;
  if (lowerNames_)
    std::transform(made.begin(), made.end(), made.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
  if (::mkdirat(p->parent.get(), made.c_str(), 0777) != 0)
    return {false, errno == ENOENT ? dos_error::kPathNotFound : dos_error::kAccessDenied};
  return {true, 0};
}

DosAnswer DosFiles::RemoveDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  // The root, or a device: names that exist and are no directory to remove.
  if (p->dosName.empty() || p->device) return {false, dos_error::kAccessDenied};
  if (!p->entry) return {false, dos_error::kPathNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // A link that leads outside, or to nothing, is a path that does not exist;
  // one that leads to a directory inside is not a directory to remove.
  Fd target(OpenBeneath(d, names, O_PATH | O_DIRECTORY));
  if (!target) return {false, dos_error::kPathNotFound};
  struct stat st;
  if (::fstatat(p->parent.get(), p->entry->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return {false, dos_error::kPathNotFound};
  if (!S_ISDIR(st.st_mode)) return {false, dos_error::kAccessDenied};
  if (d.cwd.size() >= names.size() && std::equal(names.begin(), names.end(), d.cwd.begin()))
    return {false, dos_error::kCurrentDirectory};
  if (::unlinkat(p->parent.get(), p->entry->c_str(), AT_REMOVEDIR) != 0)
    return {false, errno == ENOENT ? dos_error::kPathNotFound : dos_error::kAccessDenied};
  return {true, 0};
}

DosAnswer DosFiles::ChangeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  if (!p->dosName.empty() && !p->entry) return {false, dos_error::kPathNotFound};  // devices too
  Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  Fd dir(OpenBeneath(d, names, O_PATH | O_DIRECTORY));
  if (!dir) return {false, dos_error::kPathNotFound};
  d.cwd = names;
  d.lost = false;
  return {true, 0};
}

DosAnswer DosFiles::Open(const std::string& name, uint8_t access) {
  if ((access & 0x07) > 2) return {false, dos_error::kInvalidAccess};
  if ((access & 0x07) != 0) return {false, dos_error::kAccessDenied};  // files are read only here
  uint16_t error = 0;
  auto p = Resolve(name, dos_error::kFileNotFound, &error);
  if (!p) return {false, error};
  // The root; or a device, which the model does not serve: refused at once,
  // where DOS would read the keyboard, a port or nothing.
  if (p->dosName.empty() || p->device) return {false, dos_error::kAccessDenied};
  if (!p->entry) return {false, dos_error::kFileNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // Looked at first through a handle that opens nothing (no FIFO waits, no
  // device is touched), then opened without waiting and looked at again, in
  // case the entry was swapped in between.
  auto acceptable = [](int fd, struct stat* st) {
    return ::fstat(fd, st) == 0 && S_ISREG(st->st_mode) &&
           static_cast<uint64_t>(st->st_size) < kLargestFile + 1;
  };
  Fd look(OpenBeneath(d, names, O_PATH));
  if (!look) return {false, dos_error::kFileNotFound};  // a link leading outside or nowhere
  struct stat before, after;
  if (!acceptable(look.get(), &before)) return {false, dos_error::kAccessDenied};
  Fd file(OpenBeneath(d, names, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!file) return {false, errno == ENOENT ? dos_error::kFileNotFound : dos_error::kAccessDenied};
  if (!acceptable(file.get(), &after) || after.st_ino != before.st_ino ||
      after.st_dev != before.st_dev)
    return {false, dos_error::kAccessDenied};
  size_t slot = 0;
  while (slot < handles_.size() && handles_[slot].fd >= 0) ++slot;
  if (slot == handles_.size()) return {false, dos_error::kTooManyOpenFiles};
  ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  handles_[slot] = Handle{file.release(), 0};
  return {true, static_cast<uint32_t>(kFirstHandle + slot)};
}

#endif

DosFiles::Handle* DosFiles::Find(uint16_t handle) {
  if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int>(handles_.size()))
    return nullptr;
  Handle* h = &handles_[handle - kFirstHandle];
  return h->fd >= 0 ? h : nullptr;
}

const DosFiles::Handle* DosFiles::Find(uint16_t handle) const {
  return const_cast<DosFiles*>(this)->Find(handle);
}

#ifndef _WIN32
DosAnswer DosFiles::Close(uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  ::close(h->fd);
  *h = Handle{};
  return {true, 0};
}

// Reads end at position FFFFFFFFh, the last a DOS position holds: a file
// that grows past 4 GiB while open reads as if it ended there, and the
// position never wraps to the start.
DosAnswer DosFiles::Read(uint16_t handle, void* buffer, uint16_t count) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, kLargestFile - h->position));
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(h->fd, static_cast<char*>(buffer) + done, n - done,
                                static_cast<off_t>(h->position) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {false, dos_error::kAccessDenied};
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  h->position += static_cast<uint32_t>(done);
  return {true, static_cast<uint32_t>(done)};
}

DosAnswer DosFiles::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  int64_t origin = 0;
  if (from == SeekFrom::Current) {
    origin = h->position;
  } else if (from == SeekFrom::End) {
    struct stat st {};
    if (::fstat(h->fd, &st) != 0) return {false, dos_error::kAccessDenied};
    // A file grown past 4 GiB while open ends, for DOS, where reads end.
    origin = std::min<int64_t>(st.st_size, static_cast<int64_t>(kLargestFile));
  }
  // From the current position or the end the offset is signed, as DOS takes
  // CX:DX. A position outside 32 bits is refused rather than wrapped.
  const int64_t delta = from == SeekFrom::Start
                            ? static_cast<int64_t>(offset)
                            : static_cast<int64_t>(static_cast<int32_t>(offset));
  const int64_t position = origin + delta;
  if (position < 0 || position > static_cast<int64_t>(UINT32_MAX))
    return {false, dos_error::kInvalidFunction};
  h->position = static_cast<uint32_t>(position);
  return {true, h->position};
}

#endif

std::optional<uint32_t> DosFiles::Position(uint16_t handle) const {
  const Handle* h = Find(handle);
  if (h == nullptr) return std::nullopt;
  return h->position;
}

int DosFiles::OpenCount() const {
  int n = 0;
  for (const Handle& h : handles_) n += h.fd >= 0;
  return n;
}

std::string DosFiles::CurrentDirectory(char drive) const {
  auto d = drives_.find(UpperAscii(drive));
  if (d == drives_.end()) return {};
  std::string s;
  for (const std::string& n : d->second.cwd) s += "\\" + *DosName(n);
  return s.empty() ? "\\" : s;
}

#ifndef _WIN32  // the Harbour binding follows a host directory on POSIX hosts only
// The host names below a drive's root that lead to hostDir, when DOS can
// give each of them: its own DOS name but for case, found as itself.
std::optional<std::vector<std::string>> DosFiles::HostNamesTo(const Drive& d,
                                                              const std::string& hostDir) const {
  const std::string& root = d.hostRoot;
  if (d.fd < 0 || !d.onlyEntry.empty() || root.empty()) return std::nullopt;
  if (hostDir.compare(0, root.size(), root) != 0) return std::nullopt;
  if (hostDir.size() > root.size() && root != "/" && hostDir[root.size()] != '/')
    return std::nullopt;
  std::vector<std::string> names;
  std::string part;
  for (size_t i = root.size(); i <= hostDir.size(); ++i) {
    if (i == hostDir.size() || hostDir[i] == '/') {
      if (!part.empty()) names.push_back(part);
      part.clear();
    } else {
      part += hostDir[i];
    }
  }
  std::vector<std::string> walked;
  for (size_t i = 0; i < names.size(); ++i) {
    Fd dir(OpenBeneath(d, walked, O_PATH | O_DIRECTORY));
    if (!dir || !IsDosName(names[i])) return std::nullopt;
    auto e = FindEntry(d, dir.get(), i, *DosName(names[i]));
    if (!e || *e != names[i]) return std::nullopt;
    walked.push_back(names[i]);
  }
  // The same directory, not one that took its place under the same path.
  Fd dir(OpenBeneath(d, names, O_PATH | O_DIRECTORY));
  struct stat there, here;
  if (!dir || ::fstat(dir.get(), &there) != 0 || ::stat(hostDir.c_str(), &here) != 0 ||
      there.st_dev != here.st_dev || there.st_ino != here.st_ino)
    return std::nullopt;
  return names;
}

bool DosFiles::FollowHostDirectory(const std::string& hostDir) {
  char best = 0;
  std::vector<std::string> bestNames;
  for (const auto& [letter, d] : drives_) {
    auto names = HostNamesTo(d, hostDir);
    if (!names) continue;
    const bool better = best == 0 || letter == current_ ||
                        (best != current_ && d.hostRoot.size() > drives_.at(best).hostRoot.size());
    if (better) {
      best = letter;
      bestNames = std::move(*names);
    }
  }
  if (best == 0) {
    auto it = drives_.find(current_);
    if (it != drives_.end()) {
      it->second.lost = true;
      it->second.cwd.clear();
    }
    return false;
  }
  current_ = best;
  Drive& d = drives_.at(best);
  d.cwd = std::move(bestNames);
  d.lost = false;
  return true;
}

int DosFiles::OpenCurrentDirectory() const {
  auto it = drives_.find(current_);
  if (it == drives_.end() || it->second.lost || it->second.fd < 0) return -1;
  return OpenBeneath(it->second, it->second.cwd, O_PATH | O_DIRECTORY);
}

#endif

bool DosFiles::CurrentDirectoryLost() const {
  auto it = drives_.find(current_);
  return it == drives_.end() || it->second.lost;
}

}  // namespace fn
