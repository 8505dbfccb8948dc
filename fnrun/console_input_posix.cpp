// SPDX-License-Identifier: MIT
// The controlling terminal's keys, for a run whose standard input is a file
// or a pipe (view -): /dev/tty is the terminal whatever standard input is.
#include "fnrun/console_input.h"

#include <fcntl.h>
#include <unistd.h>

namespace fn::fnrun {

bool KeysFromTheTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::isatty(fd) != 0 && ::dup2(fd, STDIN_FILENO) == STDIN_FILENO;
  ::close(fd);
  return ok;
}

}  // namespace fn::fnrun
