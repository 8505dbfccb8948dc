// SPDX-License-Identifier: MIT
// Statement files on Windows: a name is opened for reading and refused
// unless it is a regular file (a directory, a device such as CON or NUL, a
// pipe); standard input is copied first to a temporary file of our own,
// made new under a random name and removed when it is closed.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <vector>

#include "fnrun/host_files_windows.h"
#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/script_file.h"

namespace fn::fnrun {

namespace {

const char* WhatItIs(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_CHAR:
      return "it is a device";
    case FILE_TYPE_PIPE:
      return "it is a pipe";
    default:
      break;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return "it is a directory";
  return nullptr;
}

// A file only this run can reach, gone once closed.
int TemporaryFile() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  if (n == 0 || n > MAX_PATH)
    throw Failed("cannot make a temporary file: the temporary folder is not known");
  for (int tries = 0;; ++tries) {
    const std::wstring path = std::wstring(base) + RandomName(L"fnrun-") + L".tmp";
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_RDWR);
      if (fd < 0) {
        CloseHandle(h);
        Refuse("cannot make a temporary file", EMFILE);
      }
      return fd;
    }
    const DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS || tries == 100) Refuse("cannot make a temporary file", ErrnoOf(e));
  }
}

}  // namespace

ScriptFile::ScriptFile(const std::string& path) : name_(path == "-" ? "standard input" : path) {
  const std::string what = "cannot read the statement file " + name_;
  if (path.empty()) throw BadInput("--script needs a FILE, not an empty name");
  if (path == "-") {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in != nullptr && in != INVALID_HANDLE_VALUE && GetFileType(in) == FILE_TYPE_DISK)
      if (const char* it = WhatItIs(in); it != nullptr) throw BadInput(what + ": " + it);
    // A pipe or the console is read once, into a file of our own.
    ::_setmode(0, _O_BINARY);
    fd_ = TemporaryFile();
    std::vector<char> buf(1 << 16);
    for (;;) {
      const int n = ::_read(0, buf.data(), static_cast<unsigned>(buf.size()));
      if (n < 0) Refuse(what, errno);
      if (n == 0) break;
      for (int done = 0; done < n;) {
        const int w = ::_write(fd_, buf.data() + done, static_cast<unsigned>(n - done));
        if (w <= 0) Refuse("cannot copy standard input to a temporary file", errno);
        done += w;
      }
    }
    return;
  }
  // Directories open too (backup semantics), so that they are named as such.
  HANDLE h = CreateFileW(WideName(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) Refuse(what, ErrnoOf(GetLastError()));
  if (const char* it = WhatItIs(h); it != nullptr) {
    CloseHandle(h);
    throw BadInput(what + ": " + it);
  }
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_RDONLY);
  if (fd_ < 0) {
    CloseHandle(h);
    Refuse(what, EMFILE);
  }
}

}  // namespace fn::fnrun
