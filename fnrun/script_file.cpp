// SPDX-License-Identifier: MIT
#include "fnrun/script_file.h"

#include <unistd.h>

#include <algorithm>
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
    const long n = Fill();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Got::Error;
    if (n == 0) atEnd_ = true;
    end_ += static_cast<size_t>(n);
  }
}

namespace {

void PutUtf8(char32_t c, char* to, size_t* n) {
  if (c < 0x80) {
    to[(*n)++] = static_cast<char>(c);
  } else if (c < 0x800) {
    to[(*n)++] = static_cast<char>(0xC0 | c >> 6);
    to[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    to[(*n)++] = static_cast<char>(0xE0 | c >> 12);
    to[(*n)++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    to[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    to[(*n)++] = static_cast<char>(0xF0 | c >> 18);
    to[(*n)++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    to[(*n)++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    to[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// Makes the first `raw` bytes of raw_ UTF-8 at end_, keeping at the front
// what is not yet a whole character unless this is the last of the file.
size_t LineReader::Decode(size_t raw, bool last) {
  const bool little = encoding_ == Encoding::Utf16Le;
  const auto unit = [&](size_t i) -> char32_t {
    return little ? raw_[i] | raw_[i + 1] << 8 : raw_[i] << 8 | raw_[i + 1];
  };
  char* to = buffer_ + end_;
  size_t made = 0, i = 0;
  while (i + 2 <= raw) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 4 > raw && !last) break;  // its low half comes with the next read
      const char32_t low = i + 4 <= raw ? unit(i + 2) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        PutUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), to, &made);
        i += 4;
        continue;
      }
    }
    PutUtf8(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u, to, &made);
    i += 2;
  }
  if (last && i < raw) {  // an odd byte at the end
    PutUtf8(kReplacement, to, &made);
    i = raw;
  }
  held_ = raw - i;
  std::memmove(raw_, raw_ + i, held_);
  return made;
}

long LineReader::Fill() {
  if (encoding_ == Encoding::Utf8) return ::read(fd_, buffer_ + end_, kBufferSize - end_);
  // The first read, and every read of UTF-16, goes through raw_: at most
  // 3 bytes of UTF-8 for each 2 read.
  const size_t room = std::min(sizeof raw_, (kBufferSize - end_) / 3 * 2);
  const ssize_t n = ::read(fd_, raw_ + held_, room - held_);
  if (n < 0) return -1;
  size_t raw = held_ + static_cast<size_t>(n);
  if (encoding_ == Encoding::Unknown) {
    const bool le = raw >= 2 && raw_[0] == 0xFF && raw_[1] == 0xFE;
    const bool be = raw >= 2 && raw_[0] == 0xFE && raw_[1] == 0xFF;
    if (!le && !be) {
      encoding_ = Encoding::Utf8;
      std::memcpy(buffer_ + end_, raw_, raw);
      return static_cast<long>(raw);
    }
    encoding_ = le ? Encoding::Utf16Le : Encoding::Utf16Be;
    raw -= 2;  // the mark itself is no text
    std::memmove(raw_, raw_ + 2, raw);
  }
  const size_t made = Decode(raw, n == 0);
  // Nothing whole yet, though more came: read on.
  if (made == 0 && n > 0) return Fill();
  return static_cast<long>(made);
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
