// SPDX-License-Identifier: MIT
#include "fnrun/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fn::fnrun {

const char kLinkNotFollowed[] = "it is a symbolic link, which fnrun does not follow";

int TryToRead(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

void ReadStandardInputAsBytes() {}  // POSIX turns nothing

}  // namespace fn::fnrun
