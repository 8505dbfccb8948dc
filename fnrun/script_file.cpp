// SPDX-License-Identifier: MIT
#include "fnrun/script_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fnrun/messages.h"
#include "fnrun/options.h"

namespace fn::fnrun {

static_assert(LineReader::kBufferSize > kLongestScriptLine + 2);

LineReader::Got LineReader::Next(std::string_view* line) {
  for (;;) {
    const char* lf = static_cast<const char*>(std::memchr(buffer_ + start_, '\n', end_ - start_));
    const size_t length =
        lf != nullptr ? static_cast<size_t>(lf - (buffer_ + start_)) : end_ - start_;
    const bool ended = lf != nullptr || atEnd_;
    // A CR before the line end is the line end's; one at the buffer's end
    // may be, once its LF comes.
    const bool cr = length > 0 && buffer_[start_ + length - 1] == '\r';
    if (length - (cr ? 1 : 0) > kLongestScriptLine) {
      ++number_;
      return Got::TooLong;
    }
    if (ended && (lf != nullptr || length > 0)) {
      ++number_;
      *line = std::string_view(buffer_ + start_, length);
      start_ += length + (lf != nullptr ? 1 : 0);
      return Got::Line;
    }
    if (atEnd_) return Got::End;
    // Room for more: what is left of this line moves to the front.
    std::memmove(buffer_, buffer_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    const ssize_t n = ::read(fd_, buffer_ + end_, kBufferSize - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Got::Error;
    if (n == 0) atEnd_ = true;
    end_ += static_cast<size_t>(n);
  }
}

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ScriptFile::ForEach(const RoutineTable& table, const std::function<void(Statement&)>& each) {
  if (::lseek(fd_, 0, SEEK_SET) < 0) Refuse("cannot read the statement file " + name_, errno);
  LineReader reader(fd_);
  std::string_view line;
  for (;;) {
    const LineReader::Got got = reader.Next(&line);
    const std::string where = name_ + ", line " + std::to_string(reader.LineNumber()) + ": ";
    if (got == LineReader::Got::End) return;
    if (got == LineReader::Got::Error) Refuse("cannot read the statement file " + name_, errno);
    if (got == LineReader::Got::TooLong)
      throw BadInput(where + "longer than " + std::to_string(kLongestScriptLine) + " characters");
    std::optional<Statement> st;
    std::string e;
    if (!ParseScriptLine(line, reader.LineNumber() == 1, table, &st, &e)) throw BadInput(where + e);
    if (st) each(*st);
  }
}

}  // namespace fn::fnrun
