// SPDX-License-Identifier: MIT
#include "harbour/process_directory.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fn::harbour {

ProcessDirectory CurrentProcessDirectory() {
  char buffer[PATH_MAX];
  const char* cwd = ::getcwd(buffer, sizeof buffer);
  struct stat st {};
  ProcessDirectory now;
  if (cwd == nullptr) return now;
  now.path = cwd;
  if (::stat(cwd, &st) == 0)
    now.key = now.path + '\0' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino);
  return now;
}

// Through the directory DOS opened, so no path is resolved again.
bool MoveProcessTo(const DosFiles& files) {
  const int fd = files.OpenCurrentDirectory();
  if (fd < 0) return true;  // another drive: the process stays
  const bool moved = ::fchdir(fd) == 0;
  ::close(fd);
  return moved;
}

}  // namespace fn::harbour
