// SPDX-License-Identifier: MIT
#pragma once
// Statement files read a line at a time, in a buffer of fixed size, so that
// a file of any size or shape costs the same memory. A file is UTF-8, or
// UTF-16 (little or big endian) where it starts with that byte-order mark,
// as Windows PowerShell 5.1 writes with `>`: it is read as the same text
// in UTF-8.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/table.h"
#include "fnrun/statements.h"

namespace fn::fnrun {

// The longest line a statement file may have, its line end not counted:
// as FNRUN.COM takes them, so that a file runs alike on both.
constexpr size_t kLongestScriptLine = 255;

class LineReader {
 public:
  enum class Got { Line, End, TooLong, Error };
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line in UTF-8, without its LF (a CR before it stays); the
  // last line needs none. TooLong for a line over the limit (in UTF-8's
  // bytes), Error with errno set when a read failed. A UTF-16 unit that is
  // no character (a lone surrogate, a last odd byte) reads as U+FFFD.
  Got Next(std::string_view* line);
  int LineNumber() const { return number_; }
  static constexpr size_t kBufferSize = 4096;

 private:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };
  // Reads more at end_: the bytes as they are, or UTF-16 made UTF-8. The
  // bytes read, 0 at the end, -1 on an error.
  long Fill();
  size_t Decode(size_t raw, bool last);

  int fd_;
  char buffer_[kBufferSize];
  size_t start_ = 0, end_ = 0;
  bool atEnd_ = false;
  int number_ = 0;
  Encoding encoding_ = Encoding::Unknown;
  // UTF-16 as read: at most 2 bytes of UTF-8 room for each 3 read, so what
  // one read brings always fits.
  unsigned char raw_[kBufferSize / 3 * 2];
  size_t held_ = 0;  // bytes at raw_'s front not yet a whole character
};

// A statement file opened for reading: "-" is standard input, which is
// first copied to a temporary file so that the file can be read twice. A
// directory, a device, a FIFO or a socket is refused, as is a name that
// cannot be opened, with the host's reason (BadInput or Failed).
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& path);
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // Reads it from the start, a statement at a time; throws BadInput naming
  // the file and the line at the first bad line, or Failed when a read
  // fails.
  void ForEach(const RoutineTable& table, const std::function<void(Statement&)>& each);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace fn::fnrun
