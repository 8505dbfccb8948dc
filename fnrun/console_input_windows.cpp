// SPDX-License-Identifier: MIT
// The console's keys for a run whose standard input is a file or a pipe
// (view -): CONIN$ is the console's input whatever standard input is.
#include <windows.h>

#include "fnrun/console_input.h"

namespace fn::fnrun {

bool KeysFromTheTerminal() {
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (!GetConsoleMode(in, &mode) || !SetStdHandle(STD_INPUT_HANDLE, in)) {
    CloseHandle(in);
    return false;
  }
  return true;  // held for the run: it is standard input now
}

}  // namespace fn::fnrun
