// SPDX-License-Identifier: MIT
// Statement files on POSIX: a name is opened for reading without waiting on
// a FIFO and refused unless it is a regular file; standard input is copied
// first to a temporary file (tmpfile) of our own.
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
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Refuse(what, errno);
      if (n == 0) break;
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(fd_, buf + done, static_cast<size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) Refuse("cannot copy standard input to a temporary file", errno);
        done += w;
      }
    }
    return;
  }
  // Not held up by a FIFO without a writer: it is refused below.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Refuse(what, errno);
  if (::fstat(fd_, &st) != 0) Refuse(what, errno);
  if (!S_ISREG(st.st_mode)) throw BadInput(what + ": " + WhatItIs(st.st_mode));
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace fn::fnrun
