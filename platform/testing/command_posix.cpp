// SPDX-License-Identifier: MIT
#include <sys/wait.h>

#include <cstdlib>

#include "platform/testing/command.h"

namespace fn::test {

// std::system gives a wait status, so the exit code must be unpacked before a caller compares it.
int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kFullDevice = "/dev/full";

}  // namespace fn::test
