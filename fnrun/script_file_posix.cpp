// SPDX-License-Identifier: MIT
// Statement files on POSIX: a name is refused unless it is a regular file,
// judged before it is opened and again once open (without waiting on a FIFO
// or taking a terminal); standard input is copied first, checked a line at
// a time, to a temporary file (tmpfile) of our own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/script_file.h"

namespace fn::fnrun {

ScriptFile::ScriptFile(const std::string& path) : name_(path == "-" ? "standard input" : path) {
  const std::string what = "cannot read the statement file " + name_;
  if (path.empty()) throw BadInput("--script needs a FILE, not an empty name");
  struct stat st;
  if (path == "-") {
    if (::fstat(STDIN_FILENO, &st) != 0) Refuse(what, errno);
    if (S_ISDIR(st.st_mode)) throw BadInput(what + ": " + WhatItIs(st.st_mode));
    // A pipe or a terminal is read once, into a file of our own.
    std::FILE* copy = std::tmpfile();
    if (copy == nullptr) Refuse("cannot make a temporary file", errno);
    fd_ = ::dup(fileno(copy));
    std::fclose(copy);
    if (fd_ < 0) Refuse("cannot make a temporary file", errno);
    CopyStatements(STDIN_FILENO, kLargestStandardInputScript);
    return;
  }
  // Judged by its name first, so that a device (/dev/tty) is not opened at
  // all; then opened without becoming a controlling terminal and without
  // being held up by a FIFO without a writer, and judged again.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw BadInput(what + ": " + WhatItIs(st.st_mode));
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Refuse(what, errno);
  if (::fstat(fd_, &st) != 0) Refuse(what, errno);
  if (!S_ISREG(st.st_mode)) throw BadInput(what + ": " + WhatItIs(st.st_mode));
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace fn::fnrun
