// SPDX-License-Identifier: MIT
#pragma once
// What fnrun asks of the host's files where the hosts differ: each host
// answers in its own file (host_files_posix.cpp, host_files_windows.cpp).
#include <filesystem>
#include <string>
#include <vector>

namespace fn::fnrun {

// The program's arguments, the program's name left out, as fnrun reads
// them: UTF-8 on Windows (the UTF-16 command line converted), the bytes as
// given on POSIX, whose names are bytes.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output and standard error made to write text as the host shows
// it: to a Windows console as its characters (WriteConsoleW), to a file or
// a pipe as the bytes fnrun makes (UTF-8), with LF line ends on every host.
void SetUpStandardStreams();

// A name fnrun was given (in the encoding of its arguments) as a host
// path, and a host path as fnrun shows and compares it.
std::filesystem::path HostPath(const std::string& name);
std::string PathText(const std::filesystem::path& path);

// stat()'s st_mode of FILE, or errno's reason when there is none.
int ModeOf(const std::string& file, unsigned* mode);

// Writes to a descriptor, all of it or false with errno set. To a Windows
// console UTF-8 text goes as its characters, a character cut between two
// writes held for the next.
class TextWriter {
 public:
  explicit TextWriter(int fd);
  bool Write(const char* data, size_t size);

 private:
  int fd_;
  bool console_ = false;
  std::string held_;
};

// Why fnrun refuses a link at a name (ELOOP), in the host's words.
extern const char kLinkNotFollowed[];

// Opens FILE for reading and closes it again: 0 when the host lets us read
// it, else errno's reason. A FIFO without a writer is not waited for.
int TryToRead(const std::string& file);

// Standard input read as it is: no line ends turned, no Ctrl+Z as its end.
void ReadStandardInputAsBytes();

}  // namespace fn::fnrun
