// SPDX-License-Identifier: MIT
#include "harbour/process_directory.h"

#include <windows.h>

namespace fn::harbour {

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// The path Windows resolves a handle to, as a program's current directory
// is named: C:\DIR or \\SERVER\SHARE\DIR, without the \\?\ prefix.
std::wstring DirectoryPath(HANDLE h) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(n + 1);
  }
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

}  // namespace

ProcessDirectory CurrentProcessDirectory() {
  ProcessDirectory now;
  std::wstring cwd(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(cwd.size()), cwd.data());
    if (n == 0) return now;
    if (n < cwd.size()) {
      cwd.resize(n);
      break;
    }
    cwd.resize(n);
  }
  now.path = Utf8(cwd);
  // The directory itself: its volume and file index, which change when
  // another directory takes the same path.
  HANDLE h = CreateFileW(cwd.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return now;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info))
    now.key = now.path + '\0' + std::to_string(info.dwVolumeSerialNumber) + ':' +
              std::to_string((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  CloseHandle(h);
  return now;
}

// Through the directory DOS opened (a handle in an int, as the drives keep
// them): the process moves to where Windows resolves it.
bool MoveProcessTo(const DosFiles& files) {
  const int fd = files.OpenCurrentDirectory();
  if (fd < 0) return true;  // another drive: the process stays
  HANDLE h = LongToHandle(fd);
  const std::wstring path = DirectoryPath(h);
  CloseHandle(h);
  return !path.empty() && SetCurrentDirectoryW(path.c_str()) != 0;
}

}  // namespace fn::harbour
