// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "platform/testing/command.h"

namespace fn::test {

// cmd /c takes off the outer pair of quotes of what it runs.
int RunCommand(const std::string& command) { return std::system(("\"" + command + "\"").c_str()); }

const char* const kFullDevice = "";

}  // namespace fn::test
