// SPDX-License-Identifier: MIT
#pragma once
// Where view - takes its keys when standard input is the file it shows:
// the controlling terminal (console_input_posix.cpp), the console's input
// on Windows (console_input_windows.cpp).

namespace fn::fnrun {

// Puts the terminal's keys on standard input; false when there is none.
bool KeysFromTheTerminal();

}  // namespace fn::fnrun
