// SPDX-License-Identifier: MIT
#include "host/temp_spool.h"

#include <windows.h>

namespace fn::host {

namespace {

// msvcrt's tmpfile() makes its file in the root of the current drive,
// where a user may not write: the spool goes to the user's temporary
// folder instead, under a name Windows makes unique, deleted on close.
std::FILE* OpenSpool() {
  wchar_t dir[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH || GetTempFileNameW(dir, L"fnr", 0, name) == 0) return nullptr;
  std::FILE* f = _wfopen(name, L"w+bTD");
  if (f == nullptr) DeleteFileW(name);
  return f;
}

}  // namespace

TempSpool::TempSpool() : file_(OpenSpool()) {}

}  // namespace fn::host
