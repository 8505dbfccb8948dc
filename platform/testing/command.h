// SPDX-License-Identifier: MIT
#pragma once
// Running a program of the build from a test, the same way on every host.
#include <string>

namespace fn::test {

// Runs a command line (program and arguments each quoted by the caller)
// through the host's shell; gives the program's exit status, or -1 when it
// did not end by itself.
int RunCommand(const std::string& command);
// A file that takes no bytes, to see a write fail ("" where the host has none).
extern const char* const kFullDevice;

}  // namespace fn::test
