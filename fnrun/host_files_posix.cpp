// SPDX-License-Identifier: MIT
#include "fnrun/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fn::fnrun {

// Serves fnrun's file and stream requests on POSIX, where names, arguments and text are plain
// bytes, so the conversions pass them through and the set-up calls do nothing. What remains are
// thin system calls that hand back errno's value as their result, 0 meaning success.
const char kLinkNotFollowed[] = "it is a symbolic link, which fnrun does not follow";

int TryToRead(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

void ReadStandardInputAsBytes() {}  // POSIX turns nothing

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void SetUpStandardStreams() {}  // the bytes as they are, to a terminal too

std::filesystem::path HostPath(const std::string& name) { return std::filesystem::path(name); }

std::string PathText(const std::filesystem::path& path) { return path.string(); }

int ModeOf(const std::string& file, unsigned* mode) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return errno;
  *mode = st.st_mode;
  return 0;
}

TextWriter::TextWriter(int fd) : fd_(fd) {}

bool TextWriter::Write(const char* data, size_t size) {
  // One write may take only part of the data: of 10 bytes with 4 taken, the next pass offers the
  // last 6. A signal before any byte went out (EINTR) just repeats the call.
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace fn::fnrun
