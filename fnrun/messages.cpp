// SPDX-License-Identifier: MIT
#include "fnrun/messages.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "fnrun/host_files.h"
#include "fnrun/options.h"

namespace fn::fnrun {

namespace {

// clang-format off
constexpr ExitStatus kStatuses[] = {
    {kOk,         "done"},
    {kFailed,     "the input was sound but could not be served: a file to read refused by the host "
                  "(permission denied, an I/O error), an output not written (for any reason, a "
                  "symbolic link at its name included), a routine not built in, the viewer could "
                  "not show the file, the terminal unusable"},
    {kBadInput,   "bad input: an unknown option, command, routine or key, a malformed statement or "
                  "statement file, a name that is no file to read (missing, a directory, a special "
                  "file)"},
    {kNoMoreKeys, "a routine waited for a key and none was left (the outputs are written)"},
};

// The status holds for a file that was to be read; OutputFile::Fail takes only the text and sets
// kFailed itself.
struct ReasonRow {
  int error;
  const char* text;
  int status;
};

// ReasonOf takes the first row whose error matches, and an error without a row falls back to
// strerror and kFailed.
constexpr ReasonRow kReasons[] = {
    {ENOENT,       "no such file or directory",                    kBadInput},
    {ENOTDIR,      "a folder on the way is not a directory",       kBadInput},
    {EISDIR,       "it is a directory",                            kBadInput},
    {ELOOP,        kLinkNotFollowed,                               kBadInput},
    {ENAMETOOLONG, "the name is too long",                         kBadInput},
    {EACCES,       "permission denied",                            kFailed},
    {EPERM,        "permission denied",                            kFailed},
    {EROFS,        "the file system is read-only",                 kFailed},
    {ENOSPC,       "no space is left on the device",               kFailed},
#ifdef EDQUOT  // not on Windows
    {EDQUOT,       "the disk quota is used up",                    kFailed},
#endif
    {EFBIG,        "the file is too large",                        kFailed},
    {EIO,          "an input/output error",                        kFailed},
    {EMFILE,       "too many files are open",                      kFailed},
    {ENFILE,       "too many files are open",                      kFailed},
    {EEXIST,       "it exists already",                            kFailed},
    {ENXIO,        "no process reads it",                          kFailed},
};
// clang-format on

// The length of the well-formed UTF-8 character at s[i] (2 to 4 bytes) and
// its code point, or 0 when the bytes there are not one.
size_t Utf8At(std::string_view s, size_t i, char32_t* point) {
  // The cast matters where char is signed: 0xE2 would otherwise compare as a negative number and
  // match none of the ranges below.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = b(0);
  size_t n;
  char32_t c, least;
  // 0x80 to 0xBF can only continue a character, and 0xC0 and 0xC1 could only begin an overlong
  // one, so none of them is a lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to s[i + n - 1]: a character cut off by the end of
  // the text counts as malformed.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    c = c << 6 | (b(k) & 0x3F);
  }
  // Refuses overlong forms (E0 80 AF would give 0x2F, below 0x800), values past the last code
  // point (F4 90 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *point = c;
  return n;
}

void Escape(std::string& to, unsigned char byte) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", byte);
  to += buf;
}

}  // namespace

const ExitStatus* ExitStatuses(size_t* count) {
  *count = std::size(kStatuses);
  return kStatuses;
}

// Each meaning wrapped to 78 columns, under its status.
std::string ExitStatusHelp() {
  std::string s;
  for (const ExitStatus& e : kStatuses) {
    std::string line = "  " + std::to_string(e.status) + " ";
    std::string_view rest = e.meaning;
    while (!rest.empty()) {
      const size_t end = rest.find(' ');
      const std::string_view word = rest.substr(0, end);
      // The 1 is the space put before the word, so a line of exactly 78 columns still fits. A word
      // is never split, even if it is too long for a line of its own.
      if (line.size() + 1 + word.size() > 78) {
        s += line + '\n';
        // Four spaces and the one added before the word start the text in column 6, where it also
        // starts after a one-digit status.
        line = "    ";
      }
      line += " ";
      line += word;
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    s += line + '\n';
  }
  return s;
}

// Every pass consumes at least one byte, so the loop ends on any input, and an empty text gives an
// empty string.
std::string Shown(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t point = 0;
    const size_t n = c >= 0x80 ? Utf8At(text, i, &point) : 0;
    // A malformed byte is escaped alone and decoding resumes right after it, so E2 41 becomes
    // \xE2A. A well-formed C1 control has all its bytes escaped: C2 9B becomes \xC2\x9B.
    if (n == 0 || point < 0xA0) {  // not UTF-8, or a C0 or C1 control or DEL
      for (size_t k = 0; k < (n == 0 ? 1 : n); ++k)
        Escape(s, static_cast<unsigned char>(text[i + k]));
      i += n == 0 ? 1 : n;
    } else {
      s.append(text.substr(i, n));
      i += n;
    }
  }
  return s;
}

void Report(std::ostream& err, std::string_view message) {
  // A line feed inside the message comes out as \x0A, so the only real one is the one written
  // here.
  err << "fnrun: " << Shown(message) << '\n';
}

Reason ReasonOf(int error) {
  for (const ReasonRow& r : kReasons)
    if (r.error == error) return {r.text, r.status};
  return {std::strerror(error), kFailed};
}

const char* WhatItIs(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
#ifdef S_ISSOCK  // not on Windows
  if (S_ISSOCK(mode)) return "it is a socket";
#endif
  return "it is not a regular file";
}

// The reason's status picks the exception type: ENOENT throws BadInput, while EACCES, or an error
// the table lacks, throws Failed.
void Refuse(const std::string& what, int error) {
  const Reason r = ReasonOf(error);
  if (r.status == kBadInput) throw BadInput(what + ": " + r.text);
  throw Failed(what + ": " + r.text);
}

}  // namespace fn::fnrun
