// SPDX-License-Identifier: MIT
// fnrun's own files and outputs on Windows. The private folder has a
// random name below GetTempPathW, made with CreateDirectoryW, which fails
// when the name exists: a folder planted there is never used. Its files are
// created new (CREATE_NEW) and opened as themselves, never through a
// reparse point. Handles to the folder and its files stay open while it
// lives: nobody else can rename or remove the folder meanwhile, and the
// files are removed through their handles, on every exit, and on Ctrl+C,
// Ctrl+Break or the console being closed (the console's handler).
//
// An output the user names is opened as itself: a reparse point (a
// symbolic link, a junction, a mount point) at its name is refused, never
// followed; a file there is replaced in place; a device or a pipe is
// written as it is; no folders are made.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "fnrun/host_files_windows.h"
#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/outputs.h"

namespace fn::fnrun {

namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 2;
constexpr int kFilesPerSlot = 2;
struct Slot {
  bool used = false;
  HANDLE folder = INVALID_HANDLE_VALUE;
  std::wstring path;
  HANDLE files[kFilesPerSlot] = {};
  int count = 0;
};
// The console's handler runs on a thread of its own: the slots are shared.
std::mutex gLock;
Slot gSlots[kSlots];
bool gHandlerIn = false;

// Removes a file through a handle to it. Its name goes at once, even while
// it is open elsewhere (the viewer's, or a write under way when the run is
// stopped), so that its folder can go too; where the file system cannot do
// that, the file goes when the last handle to it closes.
// Windows 10's class, next after the last one this SDK shows for 0x0A00.
constexpr auto kDispositionInfoEx =
    static_cast<FILE_INFO_BY_HANDLE_CLASS>(FileIdExtdDirectoryRestartInfo + 1);

void RemoveThrough(HANDLE h) {
  FILE_DISPOSITION_INFO_EX now{FILE_DISPOSITION_FLAG_DELETE |
                               FILE_DISPOSITION_FLAG_POSIX_SEMANTICS};
  if (SetFileInformationByHandle(h, kDispositionInfoEx, &now, sizeof now)) return;
  FILE_DISPOSITION_INFO gone{TRUE};
  SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
}

// Removes a slot's files through the handles held to them, then the folder.
void RemoveSlot(Slot& s) {
  for (int i = 0; i < s.count; ++i) {
    RemoveThrough(s.files[i]);
    CloseHandle(s.files[i]);
  }
  s.count = 0;
  if (s.folder != INVALID_HANDLE_VALUE) CloseHandle(s.folder);
  s.folder = INVALID_HANDLE_VALUE;
  RemoveDirectoryW(s.path.c_str());
  s.used = false;
}

// Called after the console's own handler (handlers run newest first): when
// the run takes Ctrl+C as a key that one says so and this is not called.
// Otherwise the run ends: the folders go first.
BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
  std::lock_guard<std::mutex> hold(gLock);
  for (Slot& s : gSlots)
    if (s.used) RemoveSlot(s);
  return FALSE;
}

}  // namespace

PrivateFolder::PrivateFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  if (n == 0 || n > MAX_PATH)
    throw Failed("cannot make a private folder: the temporary folder is not known");
  const fs::path where(base);
  std::wstring path;
  // A name that exists, made by anyone, is passed over for another.
  for (int tries = 0;; ++tries) {
    path = (where / RandomName(L"fnrun-")).wstring();
    if (CreateDirectoryW(path.c_str(), nullptr)) break;
    const DWORD e = GetLastError();
    if (e != ERROR_ALREADY_EXISTS || tries == 100)
      Refuse("cannot make a private folder in " + PathText(where), ErrnoOf(e));
  }
  // Held without sharing its removal: the folder stays itself while it lives.
  HANDLE folder = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    RemoveDirectoryW(path.c_str());
    Refuse("cannot make a private folder in " + PathText(where), ErrnoOf(e));
  }
  path_ = fs::path(path);
  std::lock_guard<std::mutex> hold(gLock);
  for (int i = 0; i < kSlots; ++i) {
    if (gSlots[i].used) continue;
    gSlots[i].used = true;
    gSlots[i].folder = folder;
    gSlots[i].path = path;
    gSlots[i].count = 0;
    slot_ = i;
    break;
  }
  if (slot_ < 0) {
    CloseHandle(folder);
    RemoveDirectoryW(path.c_str());
    throw Failed("cannot make a private folder: too many at once");
  }
  if (!gHandlerIn) gHandlerIn = SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE) != 0;
}

PrivateFolder::~PrivateFolder() {
  std::lock_guard<std::mutex> hold(gLock);
  if (slot_ >= 0 && gSlots[slot_].used) RemoveSlot(gSlots[slot_]);
  bool any = false;
  for (const Slot& s : gSlots) any = any || s.used;
  if (!any && gHandlerIn) {
    SetConsoleCtrlHandler(RemoveOnConsoleEvent, FALSE);
    gHandlerIn = false;
  }
}

// Creates NAME in the folder and answers a C run-time descriptor for
// writing it; a handle with the right to remove it stays in the slot.
int PrivateFolder::Create(const std::string& name) {
  const fs::path path = path_ / name;
  std::lock_guard<std::mutex> hold(gLock);
  Slot& s = gSlots[slot_];
  if (!s.used) throw Failed("cannot make " + PathText(path) + ": the run is ending");
  if (s.count == kFilesPerSlot) throw Failed("cannot make " + PathText(path) + ": too many files");
  HANDLE h = CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) Refuse("cannot make " + PathText(path), ErrnoOf(GetLastError()));
  s.files[s.count++] = h;
  // The descriptor writes through a handle of its own, closed apart.
  HANDLE writer = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &writer, GENERIC_WRITE, FALSE,
                       0))
    Refuse("cannot make " + PathText(path), ErrnoOf(GetLastError()));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(writer);
    Refuse("cannot make " + PathText(path), EMFILE);
  }
  return fd;
}

// The console's handler comes after the folders' and runs before it: no
// order to keep, so the console is used as it is.
void GuardedConsole::TakeOver(ModelPc& pc) { inner_.Show(pc); }

void GuardedConsole::Show(ModelPc& pc) { inner_.Show(pc); }

Key GuardedConsole::WaitKey(ModelPc& pc) { return inner_.WaitKey(pc); }

void GuardedConsole::Restore() { inner_.Restore(); }

namespace {

// Where an open file is, as Windows resolves it; empty when it cannot say.
std::wstring FinalPath(HANDLE h) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < path.size()) return path.substr(0, n);
    path.resize(n + 1);
  }
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the file opened at NAME is the one in that folder under that
// name, rather than one a link there leads to. Windows opens the link
// itself, which is refused as a reparse point; this catches the links that
// a file system follows without showing them (Wine's for one).
bool IsItself(HANDLE h, const std::wstring& name) {
  const fs::path named = fs::absolute(fs::path(name));
  HANDLE folder = CreateFileW(named.parent_path().wstring().c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const fs::path folderPath = FinalPath(folder);
  CloseHandle(folder);
  const fs::path real = FinalPath(h);
  if (folderPath.empty() || real.empty() || !SameName(real.parent_path(), folderPath)) return false;
  if (SameName(real.filename(), named.filename())) return true;
  // Named by its short 8.3 name.
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD n = GetShortPathNameW(real.wstring().c_str(), shortName.data(), MAX_PATH);
  return n > 0 && n < MAX_PATH &&
         SameName(fs::path(shortName.substr(0, n)).filename(), named.filename());
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  const std::wstring name = WideName(path);
  // Opened as itself: a reparse point at the name is opened, not followed,
  // and refused below; nothing is truncated before that. A new file is
  // made only where nothing is, and removed again if it is not itself.
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  bool made = false;
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    h = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    made = h != INVALID_HANDLE_VALUE;
    // Missing and yet there: a link to nothing, followed unseen.
    if (!made && GetLastError() == ERROR_FILE_EXISTS) {
      Fail(ELOOP);
      return;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      Fail(ELOOP);
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      Fail(EISDIR);
    else
      Fail(ErrnoOf(e));
    return;
  }
  const DWORD type = GetFileType(h);
  if (type == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
      const DWORD e = GetLastError();
      CloseHandle(h);
      Fail(ErrnoOf(e));
      return;
    }
    const bool link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsItself(h, name);
    if (link || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      if (made) RemoveThrough(h);
      CloseHandle(h);
      Fail(link ? ELOOP : EISDIR);
      return;
    }
    if (!SetEndOfFile(h)) {
      const DWORD e = GetLastError();
      CloseHandle(h);
      Fail(ErrnoOf(e));
      return;
    }
  }
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
  if (fd_ < 0) {
    CloseHandle(h);
    Fail(EMFILE);
  }
}

}  // namespace fn::fnrun
