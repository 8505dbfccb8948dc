// SPDX-License-Identifier: MIT
// DosFiles on Windows: each drive is a directory handle, and every step of
// a path is opened relative to the handle of the directory before it
// (NtCreateFile with a root directory), so no path leaves the drive. No
// step passes a reparse point (symbolic link, junction, mount point), and
// Windows's device names are no files here. The DOS names and their rules
// are shared with the other systems (dos_files.cpp).
#include <windows.h>
#include <winternl.h>
// The member of DosFiles, not the Windows macro.
#undef RemoveDirectory

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "drives/dos_files.h"

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc,
                                               PVOID apcContext, PIO_STATUS_BLOCK io, PVOID buffer,
                                               ULONG length, FILE_INFORMATION_CLASS infoClass,
                                               BOOLEAN singleEntry, PUNICODE_STRING fileName,
                                               BOOLEAN restartScan);

namespace fn {

namespace fs = std::filesystem;

namespace {

// Kernel handles hold 32 significant bits, so they keep in the int fields
// that other systems give their descriptors.
int FromHandle(HANDLE h) { return static_cast<int>(HandleToLong(h)); }
HANDLE ToHandle(int fd) { return LongToHandle(fd); }

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE h = nullptr) : h_(h) {}
  ~OwnedHandle() {
    if (h_ != nullptr) CloseHandle(h_);
  }
  OwnedHandle(OwnedHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  HANDLE get() const { return h_; }
  HANDLE release() { return std::exchange(h_, nullptr); }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HANDLE h_;
};

// The handle an int field holds; none for -1.
OwnedHandle Adopt(int fd) { return OwnedHandle(fd >= 0 ? ToHandle(fd) : nullptr); }

// What OpenBeneath opens at the last name.
constexpr int kDirectory = 1;        // a directory, to list and to open names in
constexpr int kReadFile = 2;         // a file, to read
constexpr int kLookAt = 3;           // anything, for its attributes only
constexpr int kRemoveDirectory = 4;  // a directory, to delete

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::wstring Wide(std::string_view name) {
  // DOS names and the host names that stand for them are ASCII.
  return std::wstring(name.begin(), name.end());
}

// Windows's device names, which name a device in every directory, with any
// extension.
bool IsWindowsDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), UpperAscii);
  if (base == "CON" || base == "NUL" || base == "AUX" || base == "PRN") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

uint16_t DosErrorOf(NTSTATUS status, uint16_t notFound) {
  switch (RtlNtStatusToDosError(status)) {
    case ERROR_FILE_NOT_FOUND:
      return notFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return dos_error::kPathNotFound;
    default:
      return dos_error::kAccessDenied;
  }
}

// One name opened in directory dir, never through a reparse point: the
// point itself is opened, and refused.
NTSTATUS OpenIn(HANDLE dir, const std::string& name, ACCESS_MASK access, ULONG disposition,
                ULONG options, HANDLE* out) {
  std::wstring wide = Wide(name);
  UNICODE_STRING us;
  us.Buffer = wide.data();
  us.Length = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
  us.MaximumLength = us.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &us, OBJ_CASE_INSENSITIVE, dir, nullptr);
  IO_STATUS_BLOCK io{};
  HANDLE h = nullptr;
  const NTSTATUS status =
      NtCreateFile(&h, access | SYNCHRONIZE, &attributes, &io, nullptr, 0,
                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                   options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  if (status < 0) return status;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(h);
    return static_cast<NTSTATUS>(0xC0000034);  // STATUS_OBJECT_NAME_NOT_FOUND
  }
  *out = h;
  return status;
}

constexpr ACCESS_MASK kDirectoryAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

bool Acceptable(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  if (!GetFileInformationByHandle(h, info) || GetFileType(h) != FILE_TYPE_DISK) return false;
  const uint64_t size = uint64_t{info->nFileSizeHigh} << 32 | info->nFileSizeLow;
  return (info->dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
         size < DosFiles::kLargestFile + 1;
}

}  // namespace

// Windows matches names without regard to case itself: no folded names kept.
class DosFiles::FoldedNames {};

// Where a DOS path leads, as on other systems; parent holds the directory's
// handle.
struct DosFiles::Place {
  char drive = 'C';
  std::vector<std::string> dirs;
  std::string dosName;
  std::optional<std::string> entry;
  OwnedHandle parent;

  std::vector<std::string> Names() const {
    std::vector<std::string> n = dirs;
    if (entry) n.push_back(*entry);
    return n;
  }
};

DosFiles::DosFiles(std::map<char, fs::path> drives, int maxHandles)
    : handles_(static_cast<size_t>(maxHandles)), links_(LinkRule::kNoLinks) {
  for (auto& [letter, root] : drives) {
    Drive d;
    std::error_code ec;
    fs::path dir = root;
    if (fs::is_regular_file(root, ec)) {
      d.onlyEntry = root.filename().string();
      d.onlyDos = AliasFor(d.onlyEntry);
      dir = root.parent_path().empty() ? fs::path(".") : root.parent_path();
    }
    HANDLE h = CreateFileW(dir.c_str(), kDirectoryAccess | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      d.fd = FromHandle(h);
    else if (h != INVALID_HANDLE_VALUE)
      CloseHandle(h);
    drives_[UpperAscii(letter)] = std::move(d);
  }
  if (drives_.count('C') != 0 || drives_.empty())
    current_ = 'C';
  else
    current_ = drives_.begin()->first;
}

DosFiles::~DosFiles() {
  for (Handle& h : handles_)
    if (h.fd >= 0) CloseHandle(ToHandle(h.fd));
  for (auto& [letter, d] : drives_)
    if (d.fd >= 0) CloseHandle(ToHandle(d.fd));
}

namespace {

// The path Windows resolves a handle to, in the \\?\ form.
std::wstring FinalPath(HANDLE h) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()), 0);
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n + 1);
  }
}

// Whether the object behind h lies below the directory behind root, as the
// file system resolves both: a link that Windows follows without showing it
// as a reparse point (Wine shows the host's symbolic links so) still cannot
// lead out of the drive.
bool Within(HANDLE root, HANDLE h) {
  const std::wstring top = FinalPath(root), path = FinalPath(h);
  if (top.empty() || path.size() < top.size()) return false;
  if (CompareStringOrdinal(path.data(), static_cast<int>(top.size()), top.data(),
                           static_cast<int>(top.size()), TRUE) != CSTR_EQUAL)
    return false;
  return path.size() == top.size() || path[top.size()] == L'\\' || top.back() == L'\\';
}

}  // namespace

// Opens names below the drive's root one directory at a time, each relative
// to the one before; -1 where a name is missing, a device, or a reparse
// point, where a directory is not one, or where the walk came out of the
// drive.
int DosFiles::OpenBeneath(const Drive& d, const std::vector<std::string>& names, int flags) const {
  HANDLE self = GetCurrentProcess();
  OwnedHandle cur;
  {
    HANDLE dup = nullptr;
    if (!DuplicateHandle(self, ToHandle(d.fd), self, &dup, 0, FALSE, DUPLICATE_SAME_ACCESS))
      return -1;
    cur = OwnedHandle(dup);
  }
  if (names.empty())
    return flags == kDirectory || flags == kLookAt ? FromHandle(cur.release()) : -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (IsWindowsDeviceName(names[i])) return -1;
    const bool last = i + 1 == names.size();
    ACCESS_MASK access = kDirectoryAccess;
    ULONG options = FILE_DIRECTORY_FILE;
    if (last && flags == kReadFile) {
      access = GENERIC_READ;
      options = FILE_NON_DIRECTORY_FILE;
    } else if (last && flags == kLookAt) {
      access = FILE_READ_ATTRIBUTES;
      options = 0;
    } else if (last && flags == kRemoveDirectory) {
      access = DELETE | FILE_READ_ATTRIBUTES;
    }
    HANDLE next = nullptr;
    if (OpenIn(cur.get(), names[i], access, FILE_OPEN, options, &next) < 0) return -1;
    cur = OwnedHandle(next);
  }
  if (!Within(ToHandle(d.fd), cur.get())) return -1;
  return FromHandle(cur.release());
}

// The entry of directory dirFd that DOS knows as dosName: of the entries
// whose names are DOS names and match without regard to case (more than
// one where the file system tells case apart), the one spelled in upper
// case, else the lowest in byte order.
std::optional<std::string> DosFiles::FindEntry(const Drive& d, int dirFd, size_t depth,
                                               const std::string& dosName) const {
  if (!d.onlyEntry.empty()) {
    if (depth == 0 && dosName == d.onlyDos) return d.onlyEntry;
    return std::nullopt;
  }
  if (IsWindowsDeviceName(dosName)) return std::nullopt;
  std::wstring pattern = Wide(dosName);
  UNICODE_STRING filter;
  filter.Buffer = pattern.data();
  filter.Length = static_cast<USHORT>(pattern.size() * sizeof(wchar_t));
  filter.MaximumLength = filter.Length;
  // A listing of its own: a handle keeps the pattern of its first listing.
  HANDLE listing = nullptr;
  if (OpenIn(ToHandle(dirFd), "", kDirectoryAccess, FILE_OPEN, FILE_DIRECTORY_FILE, &listing) < 0)
    return std::nullopt;
  const OwnedHandle list(listing);
  alignas(8) std::array<unsigned char, 4096> buffer;
  std::optional<std::string> found;
  for (bool restart = true;; restart = false) {
    IO_STATUS_BLOCK io{};
    const NTSTATUS status =
        NtQueryDirectoryFile(list.get(), nullptr, nullptr, nullptr, &io, buffer.data(),
                             buffer.size(), FileDirectoryInformation, FALSE, &filter, restart);
    if (status < 0 || io.Information == 0) break;
    for (size_t at = 0;;) {
      const auto* e = reinterpret_cast<const FILE_DIRECTORY_INFORMATION*>(buffer.data() + at);
      const std::wstring_view wide(e->FileName, e->FileNameLength / sizeof(wchar_t));
      std::string name;
      bool ascii = true;
      for (wchar_t c : wide) {
        ascii = ascii && c < 0x80;
        name += static_cast<char>(c);
      }
      // A reparse point is no entry here, as a link is none elsewhere.
      const bool reparse = (e->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (ascii && !reparse && IsDosName(name) && *DosName(name) == dosName) {
        const bool upper = name == dosName;
        if (!found || upper || (*found != dosName && name < *found)) found = name;
      }
      if (e->NextEntryOffset == 0) break;
      at += e->NextEntryOffset;
    }
  }
  return found;
}

std::optional<DosFiles::Place> DosFiles::Resolve(const std::string& dosPath, uint16_t lastNameError,
                                                 uint16_t* error) const {
  *error = dos_error::kPathNotFound;
  if (dosPath.empty()) return std::nullopt;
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

  // The path made plain: names in DOS's form, "." dropped, ".." dropping the
  // name before it and never climbing above the root.
  std::vector<std::string> names;
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute)
    for (const std::string& n : d.cwd) names.push_back(*DosName(n));
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    const bool lastPart = end == rest.size();
    start = end + 1;
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (part.empty()) continue;
    auto n = DosName(part);
    if (!n) {
      if (lastPart) *error = lastNameError;
      return std::nullopt;
    }
    if (*n == "..") {
      if (!names.empty()) names.pop_back();
    } else if (*n != ".") {
      names.push_back(*n);
    }
  }

  for (size_t i = 0; i + 1 < names.size(); ++i) {
    OwnedHandle dir = Adopt(OpenBeneath(d, p.dirs, kDirectory));
    auto e = dir ? FindEntry(d, FromHandle(dir.get()), i, names[i]) : std::nullopt;
    if (!e) return std::nullopt;
    p.dirs.push_back(*e);
  }
  const int parent = OpenBeneath(d, p.dirs, kDirectory);
  if (parent < 0) return std::nullopt;
  p.parent = OwnedHandle(ToHandle(parent));
  if (!names.empty()) {
    p.dosName = names.back();
    p.entry = FindEntry(d, parent, p.dirs.size(), p.dosName);
  }
  *error = 0;
  return p;
}

DosAnswer DosFiles::MakeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  const Drive& d = drives_.at(p->drive);
  if (p->dosName.empty() || p->entry || !d.onlyEntry.empty() || IsWindowsDeviceName(p->dosName))
    return {false, dos_error::kAccessDenied};
  HANDLE made = nullptr;
  const NTSTATUS status = OpenIn(p->parent.get(), p->dosName, kDirectoryAccess, FILE_CREATE,
                                 FILE_DIRECTORY_FILE, &made);
  if (status < 0) return {false, DosErrorOf(status, dos_error::kPathNotFound)};
  CloseHandle(made);
  return {true, 0};
}

DosAnswer DosFiles::RemoveDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  if (p->dosName.empty()) return {false, dos_error::kAccessDenied};  // the root
  if (!p->entry) return {false, dos_error::kPathNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // A reparse point is a path that does not exist; a file is no directory
  // to remove.
  OwnedHandle look = Adopt(OpenBeneath(d, names, kLookAt));
  if (!look) return {false, dos_error::kPathNotFound};
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(look.get(), &info)) return {false, dos_error::kPathNotFound};
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {false, dos_error::kAccessDenied};
  look = OwnedHandle();
  if (d.cwd.size() >= names.size() && std::equal(names.begin(), names.end(), d.cwd.begin()))
    return {false, dos_error::kCurrentDirectory};
  OwnedHandle dir = Adopt(OpenBeneath(d, names, kRemoveDirectory));
  if (!dir) return {false, dos_error::kAccessDenied};
  // Removed as the handle closes; a directory with entries is refused here.
  FILE_DISPOSITION_INFO gone{TRUE};
  if (!SetFileInformationByHandle(dir.get(), FileDispositionInfo, &gone, sizeof gone))
    return {false, dos_error::kAccessDenied};
  return {true, 0};
}

DosAnswer DosFiles::ChangeDirectory(const std::string& path) {
  uint16_t error = 0;
  auto p = Resolve(path, dos_error::kPathNotFound, &error);
  if (!p) return {false, error};
  if (!p->dosName.empty() && !p->entry) return {false, dos_error::kPathNotFound};
  Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  OwnedHandle dir = Adopt(OpenBeneath(d, names, kDirectory));
  if (!dir) return {false, dos_error::kPathNotFound};
  d.cwd = names;
  return {true, 0};
}

DosAnswer DosFiles::Open(const std::string& name, uint8_t access) {
  if ((access & 0x07) > 2) return {false, dos_error::kInvalidAccess};
  if ((access & 0x07) != 0) return {false, dos_error::kAccessDenied};  // files are read only here
  uint16_t error = 0;
  auto p = Resolve(name, dos_error::kFileNotFound, &error);
  if (!p) return {false, error};
  if (p->dosName.empty()) return {false, dos_error::kAccessDenied};  // the root
  if (!p->entry) return {false, dos_error::kFileNotFound};
  const Drive& d = drives_.at(p->drive);
  const std::vector<std::string> names = p->Names();
  // Looked at first without reading (a directory or a device answers 05h),
  // then opened for reading and looked at again.
  OwnedHandle look = Adopt(OpenBeneath(d, names, kLookAt));
  if (!look) return {false, dos_error::kFileNotFound};  // a reparse point, or gone
  BY_HANDLE_FILE_INFORMATION before, after;
  if (!Acceptable(look.get(), &before)) return {false, dos_error::kAccessDenied};
  OwnedHandle file = Adopt(OpenBeneath(d, names, kReadFile));
  if (!file) return {false, dos_error::kAccessDenied};
  if (!Acceptable(file.get(), &after) || after.nFileIndexHigh != before.nFileIndexHigh ||
      after.nFileIndexLow != before.nFileIndexLow ||
      after.dwVolumeSerialNumber != before.dwVolumeSerialNumber)
    return {false, dos_error::kAccessDenied};
  size_t slot = 0;
  while (slot < handles_.size() && handles_[slot].fd >= 0) ++slot;
  if (slot == handles_.size()) return {false, dos_error::kTooManyOpenFiles};
  handles_[slot] = Handle{FromHandle(file.release()), 0};
  return {true, static_cast<uint32_t>(kFirstHandle + slot)};
}

DosAnswer DosFiles::Close(uint16_t handle) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  CloseHandle(ToHandle(h->fd));
  *h = Handle{};
  return {true, 0};
}

// Reads end at position FFFFFFFFh, as on other systems.
DosAnswer DosFiles::Read(uint16_t handle, void* buffer, uint16_t count) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  const DWORD n = static_cast<DWORD>(std::min<uint64_t>(count, kLargestFile - h->position));
  DWORD done = 0;
  while (done < n) {
    OVERLAPPED at{};
    const uint64_t from = uint64_t{h->position} + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD got = 0;
    if (!ReadFile(ToHandle(h->fd), static_cast<char*>(buffer) + done, n - done, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return {false, dos_error::kAccessDenied};
    }
    if (got == 0) break;
    done += got;
  }
  h->position += done;
  return {true, done};
}

DosAnswer DosFiles::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  Handle* h = Find(handle);
  if (h == nullptr) return {false, dos_error::kInvalidHandle};
  int64_t origin = 0;
  if (from == SeekFrom::Current) {
    origin = h->position;
  } else if (from == SeekFrom::End) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(ToHandle(h->fd), &size)) return {false, dos_error::kAccessDenied};
    origin = std::min<int64_t>(size.QuadPart, static_cast<int64_t>(kLargestFile));
  }
  const int64_t delta = from == SeekFrom::Start
                            ? static_cast<int64_t>(offset)
                            : static_cast<int64_t>(static_cast<int32_t>(offset));
  const int64_t position = origin + delta;
  if (position < 0 || position > static_cast<int64_t>(UINT32_MAX))
    return {false, dos_error::kInvalidFunction};
  h->position = static_cast<uint32_t>(position);
  return {true, h->position};
}

}  // namespace fn
