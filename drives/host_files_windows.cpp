// SPDX-License-Identifier: MIT
// The drives' host primitives on Windows: each drive is a directory handle,
// and every step of a path is opened relative to the handle of the
// directory before it (NtCreateFile with a root directory), so no path
// leaves the drive. No step passes a reparse point (symbolic link,
// junction, mount point), what a path reaches must lie below the drive's
// directory as Windows resolves both, and Windows's device names are no
// entries here. Names cross as UTF-8 and are UTF-16 on the Windows side.
#include <windows.h>
#include <winternl.h>
// The primitive of this file, not the Windows macro.
#undef RemoveDirectory

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "drives/host_files.h"

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc,
                                               PVOID apcContext, PIO_STATUS_BLOCK io, PVOID buffer,
                                               ULONG length, FILE_INFORMATION_CLASS infoClass,
                                               BOOLEAN singleEntry, PUNICODE_STRING fileName,
                                               BOOLEAN restartScan);

namespace fn::host_files {

namespace {

constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034);  // STATUS_OBJECT_NAME_NOT_FOUND
constexpr NTSTATUS kPathNotFound = static_cast<NTSTATUS>(0xC000003A);  // STATUS_OBJECT_PATH_NOT_FOUND
constexpr NTSTATUS kNameInvalid = static_cast<NTSTATUS>(0xC0000033);   // STATUS_OBJECT_NAME_INVALID

HANDLE H(const Object& o) { return reinterpret_cast<HANDLE>(o.get()); }
Object Own(HANDLE h) {
  return Object(h != nullptr && h != INVALID_HANDLE_VALUE ? reinterpret_cast<intptr_t>(h)
                                                          : Object::kNone);
}

// UTF-8 to UTF-16 and back; none for text that is not valid in its form.
std::optional<std::wstring> Wide(std::string_view s) {
  if (s.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(),
                                    static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                      w.data(), n);
  return w;
}

std::optional<std::string> Narrow(std::wstring_view w) {
  if (w.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w.data(),
                                    static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w.data(), static_cast<int>(w.size()),
                      s.data(), n, nullptr, nullptr);
  return s;
}

wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

// Windows's device names, which name a device in every directory, with any
// extension: CON, NUL, AUX, PRN, COM0 to COM9 and LPT0 to LPT9 (with ¹, ²
// and ³ too), CONIN$ and CONOUT$.
bool IsWindowsDevice(std::wstring_view name) {
  std::wstring base(name.substr(0, name.find(L'.')));
  while (!base.empty() && (base.back() == L' ')) base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), UpperAscii);
  if (base == L"CON" || base == L"NUL" || base == L"AUX" || base == L"PRN" ||
      base == L"CONIN$" || base == L"CONOUT$")
    return true;
  if (base.size() != 4 || !(base.starts_with(L"COM") || base.starts_with(L"LPT"))) return false;
  const wchar_t last = base[3];
  return (last >= L'0' && last <= L'9') || last == L'\u00B9' || last == L'\u00B2' ||
         last == L'\u00B3';
}

// One name, a single entry: no separator, no stream, no step up.
bool PlainName(std::wstring_view name) {
  return !name.empty() && name != L"." && name != L".." &&
         name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

Fault FaultOf(NTSTATUS status) {
  return status == kNameNotFound || status == kPathNotFound ? Fault::kMissing : Fault::kRefused;
}

UNICODE_STRING Counted(std::wstring& w) {
  UNICODE_STRING us;
  us.Buffer = w.data();
  us.Length = static_cast<USHORT>(w.size() * sizeof(wchar_t));
  us.MaximumLength = us.Length;
  return us;
}

// One name opened in directory dir, never through a reparse point: the
// point itself is opened, and refused. An empty name opens dir again.
NTSTATUS OpenIn(HANDLE dir, const std::string& name, ACCESS_MASK access, ULONG disposition,
                ULONG options, HANDLE* out) {
  std::optional<std::wstring> wide = Wide(name);
  if (!wide || (!name.empty() && (!PlainName(*wide) || IsWindowsDevice(*wide))))
    return kNameInvalid;
  UNICODE_STRING us = Counted(*wide);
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
    return kNameNotFound;
  }
  *out = h;
  return status;
}

constexpr ACCESS_MASK kDirectoryAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

void AccessFor(Use use, ACCESS_MASK* access, ULONG* options) {
  switch (use) {
    case Use::kDirectory:
      *access = kDirectoryAccess;
      *options = FILE_DIRECTORY_FILE;
      return;
    case Use::kLook:
      *access = FILE_READ_ATTRIBUTES;
      *options = 0;
      return;
    case Use::kRead:
      *access = GENERIC_READ;
      *options = FILE_NON_DIRECTORY_FILE;
      return;
  }
}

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

// The final path as a user writes it: C:\dir, or \\server\share\dir.
std::wstring Plain(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         (a.empty() || CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL);
}

// Whether the object behind h lies below the directory behind root, as the
// file system resolves both: a link that Windows follows without showing it
// as a reparse point (Wine shows the host's symbolic links so) still cannot
// lead out of the drive.
bool Within(HANDLE root, HANDLE h) {
  const std::wstring top = FinalPath(root), path = FinalPath(h);
  if (top.empty() || path.size() < top.size()) return false;
  if (!SameText(std::wstring_view(path).substr(0, top.size()), top)) return false;
  return path.size() == top.size() || path[top.size()] == L'\\' || top.back() == L'\\';
}

std::optional<Identity> IdentityOfHandle(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  if (!GetFileInformationByHandle(h, info)) return std::nullopt;
  return Identity{info->dwVolumeSerialNumber,
                  uint64_t{info->nFileIndexHigh} << 32 | info->nFileIndexLow};
}

// Each entry of directory dir matching filter (every entry where it is
// empty), by its name in UTF-16; reparse points are no entries, as links
// are none that a drive follows.
bool Entries(HANDLE dir, const std::wstring& filter,
             const std::function<void(std::wstring_view)>& each) {
  // A listing of its own: a handle keeps the pattern of its first listing.
  HANDLE listing = nullptr;
  if (OpenIn(dir, "", kDirectoryAccess, FILE_OPEN, FILE_DIRECTORY_FILE, &listing) < 0)
    return false;
  const Object list = Own(listing);
  std::wstring pattern = filter;
  UNICODE_STRING us = Counted(pattern);
  alignas(8) std::array<unsigned char, 8192> buffer;
  for (bool restart = true;; restart = false) {
    IO_STATUS_BLOCK io{};
    const NTSTATUS status = NtQueryDirectoryFile(
        H(list), nullptr, nullptr, nullptr, &io, buffer.data(), buffer.size(),
        FileDirectoryInformation, FALSE, filter.empty() ? nullptr : &us, restart);
    if (status < 0 || io.Information == 0) break;
    for (size_t at = 0;;) {
      const auto* e = reinterpret_cast<const FILE_DIRECTORY_INFORMATION*>(buffer.data() + at);
      const std::wstring_view name(e->FileName, e->FileNameLength / sizeof(wchar_t));
      if ((e->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && PlainName(name) &&
          !IsWindowsDevice(name))
        each(name);
      if (e->NextEntryOffset == 0) break;
      at += e->NextEntryOffset;
    }
  }
  return true;
}

int64_t UnixNs(int64_t fileTime) { return (fileTime - 116444736000000000LL) * 100; }

HANDLE OpenPath(const std::string& path, DWORD access) {
  std::optional<std::wstring> w = Wide(path);
  if (!w || w->empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(w->c_str(), access | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

Object::~Object() {
  if (native_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

LinkRule DefaultLinkRule() { return LinkRule::kNoLinks; }

Object OpenDrive(const std::string& path) {
  Object dir = Own(OpenPath(path, kDirectoryAccess));
  BY_HANDLE_FILE_INFORMATION info;
  if (!dir || !GetFileInformationByHandle(H(dir), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return Object();
  return dir;
}

std::string CanonicalPath(const std::string& path) {
  const Object o = Own(OpenPath(path, FILE_READ_ATTRIBUTES));
  if (!o) return {};
  return Narrow(Plain(FinalPath(H(o)))).value_or(std::string());
}

std::optional<std::vector<std::string>> NamesBelow(const std::string& root,
                                                   const std::string& path) {
  const std::optional<std::wstring> top = Wide(root), wide = Wide(path);
  if (!top || !wide || top->empty() || wide->size() < top->size() ||
      !SameText(std::wstring_view(*wide).substr(0, top->size()), *top))
    return std::nullopt;
  if (wide->size() > top->size() && top->back() != L'\\' && (*wide)[top->size()] != L'\\')
    return std::nullopt;
  std::vector<std::string> names;
  std::wstring part;
  for (size_t i = top->size(); i <= wide->size(); ++i) {
    if (i == wide->size() || (*wide)[i] == L'\\' || (*wide)[i] == L'/') {
      if (!part.empty()) {
        std::optional<std::string> n = Narrow(part);
        if (!n) return std::nullopt;
        names.push_back(*n);
      }
      part.clear();
    } else {
      part += (*wide)[i];
    }
  }
  return names;
}

// One directory at a time, each relative to the one before.
Object OpenBeneath(const Object& root, const std::vector<std::string>& names, Use use, LinkRule,
                   Fault* fault) {
  if (fault != nullptr) *fault = Fault::kMissing;
  HANDLE self = GetCurrentProcess();
  HANDLE dup = nullptr;
  if (!root || !DuplicateHandle(self, H(root), self, &dup, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return Object();
  Object cur = Own(dup);
  if (names.empty()) {
    if (use == Use::kRead) return Object();
    if (fault != nullptr) *fault = Fault::kNone;
    return cur;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    ACCESS_MASK access = kDirectoryAccess;
    ULONG options = FILE_DIRECTORY_FILE;
    if (i + 1 == names.size()) AccessFor(use, &access, &options);
    HANDLE next = nullptr;
    const NTSTATUS status = OpenIn(H(cur), names[i], access, FILE_OPEN, options, &next);
    if (status < 0) {
      if (fault != nullptr) *fault = FaultOf(status);
      return Object();
    }
    cur = Own(next);
  }
  if (!Within(H(root), H(cur))) return Object();
  if (fault != nullptr) *fault = Fault::kNone;
  return cur;
}

Object OpenChild(const Object& root, const Object& parent, const std::vector<std::string>& names,
                 Use use, LinkRule) {
  ACCESS_MASK access = kDirectoryAccess;
  ULONG options = FILE_DIRECTORY_FILE;
  AccessFor(use, &access, &options);
  HANDLE h = nullptr;
  if (OpenIn(H(parent), names.back(), access, FILE_OPEN, options, &h) < 0) return Object();
  Object child = Own(h);
  if (!Within(H(root), H(child))) return Object();
  return child;
}

std::optional<Info> Look(const Object& object) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!object) return std::nullopt;
  const std::optional<Identity> id = IdentityOfHandle(H(object), &info);
  if (!id) return std::nullopt;
  Info out;
  out.id = *id;
  out.size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
  const DWORD a = info.dwFileAttributes;
  if (GetFileType(H(object)) != FILE_TYPE_DISK ||
      (a & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    out.kind = Kind::kOther;
  else
    out.kind = (a & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::kDirectory : Kind::kFile;
  return out;
}

std::optional<Info> LookAt(const Object& dir, const std::string& name) {
  HANDLE h = nullptr;
  if (OpenIn(H(dir), name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0, &h) < 0) return std::nullopt;
  return Look(Own(h));
}

// The directory is asked for the name (which it matches without regard to
// case, and against 8.3 short names too), and only an entry whose own
// name is spelled so counts.
bool HasEntry(const Object& dir, const std::string& name) {
  const std::optional<std::wstring> wide = Wide(name);
  if (!wide || !PlainName(*wide)) return false;
  bool found = false;
  Entries(H(dir), *wide, [&](std::wstring_view e) { found = found || e == *wide; });
  return found;
}

bool List(const Object& dir, const std::function<void(std::string_view)>& each) {
  return Entries(H(dir), L"", [&](std::wstring_view e) {
    if (std::optional<std::string> name = Narrow(e)) each(*name);
  });
}

std::optional<Stamp> StampOf(const Object& dir) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  const std::optional<Identity> id = IdentityOfHandle(H(dir), &info);
  if (!id || !GetFileInformationByHandleEx(H(dir), FileBasicInfo, &basic, sizeof basic))
    return std::nullopt;
  return Stamp{*id, UnixNs(basic.LastWriteTime.QuadPart), UnixNs(basic.ChangeTime.QuadPart),
               uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow, info.nNumberOfLinks};
}

int64_t Now() {
  FILETIME t;
  GetSystemTimeAsFileTime(&t);
  return UnixNs(static_cast<int64_t>(uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime));
}

Fault MakeDirectory(const Object& parent, const std::string& name) {
  HANDLE made = nullptr;
  const NTSTATUS status =
      OpenIn(H(parent), name, kDirectoryAccess, FILE_CREATE, FILE_DIRECTORY_FILE, &made);
  if (status < 0) return FaultOf(status);
  CloseHandle(made);
  return Fault::kNone;
}

Fault RemoveDirectory(const Object& root, const Object& parent,
                      const std::vector<std::string>& names) {
  HANDLE h = nullptr;
  const NTSTATUS status = OpenIn(H(parent), names.back(), DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN,
                                 FILE_DIRECTORY_FILE, &h);
  if (status < 0) return FaultOf(status);
  const Object dir = Own(h);
  if (!Within(H(root), H(dir))) return Fault::kMissing;
  // Removed as the handle closes; a directory with entries is refused here.
  FILE_DISPOSITION_INFO gone{TRUE};
  if (!SetFileInformationByHandle(H(dir), FileDispositionInfo, &gone, sizeof gone))
    return Fault::kRefused;
  return Fault::kNone;
}

std::optional<size_t> ReadAt(const Object& file, void* buffer, size_t count, uint64_t offset) {
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at{};
    const uint64_t from = offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(H(file), static_cast<char*>(buffer) + done, want, &got, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::optional<uint64_t> SizeOf(const Object& file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(file), &size)) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

std::string CurrentDirectory() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::wstring w(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, w.data());
  if (got == 0 || got >= n) return {};
  w.resize(got);
  return Narrow(w).value_or(std::string());
}

std::optional<Identity> IdentityOf(const std::string& path) {
  const Object o = Own(OpenPath(path, FILE_READ_ATTRIBUTES));
  BY_HANDLE_FILE_INFORMATION info;
  if (!o) return std::nullopt;
  return IdentityOfHandle(H(o), &info);
}

// Windows changes directory by path: the directory's own path, as Windows
// resolves its handle.
bool EnterDirectory(const Object& dir) {
  if (!dir) return false;
  const std::wstring path = Plain(FinalPath(H(dir)));
  return !path.empty() && SetCurrentDirectoryW(path.c_str()) != 0;
}

}  // namespace fn::host_files
