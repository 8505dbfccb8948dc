// SPDX-License-Identifier: MIT
#include "platform/cp437.h"

#include <cstdio>

#include "platform/cp437_codes.h"

namespace fn {

std::string Utf8ToCp437(const std::string& text) {
  // A code takes one byte and a character at least one, so the input length is room enough. The
  // three-argument overload reports what it wrote and the resize trims the rest: "é", bytes C3 A9,
  // ends as one byte.
  std::string out(text.size(), '\0');
  out.resize(Utf8ToCp437(text.data(), text.size(), out.data()));
  return out;
}

// Encodes in one to four bytes by range, without checking for surrogates or values above U+10FFFF.
// U+263A takes the three-byte branch and gives E2 98 BA; U+0000 gives one zero byte, not an empty
// string.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

bool NextUtf8(std::string_view text, size_t* at, char32_t* c) {
  const size_t i = *at;
  if (i >= text.size()) return false;
  const auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    *c = b;
    *at = i + 1;
    return true;
  }
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these get
  // size 0, as does a stray continuation byte.
  const size_t size = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (size == 0 || i + size > text.size()) return false;
  char32_t v = size == 4 ? b & 0x07 : size == 3 ? b & 0x0F : b & 0x1F;
  for (size_t k = 1; k < size; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) return false;
    v = v << 6 | (cont & 0x3F);
  }
  // Refuses a value that fits a shorter form: E0 80 AF decodes to 2Fh, below 800h.
  const char32_t least = size == 4 ? 0x10000 : size == 3 ? 0x800 : 0x80;
  if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *c = v;
  *at = i + size;
  return true;
}

namespace {

// With `character` set, `c` must be what NextUtf8 read at `at`: it accepts the shortest form only,
// so encoding `c` again gives the length to quote. The longest message, with a 20-digit offset,
// still fits 48 bytes.
std::string Refusal(std::string_view text, size_t at, bool character, char32_t c) {
  char what[48];
  if (character) {
    std::snprintf(what, sizeof what, " (U+%04X) has no code page 437 form",
                  static_cast<unsigned>(c));
    return "\"" + std::string(text.substr(at, Utf8(c).size())) + "\"" + what;
  }
  std::snprintf(what, sizeof what, "byte %02X at %zu is not UTF-8",
                static_cast<unsigned>(static_cast<unsigned char>(text[at])), at);
  return what;
}

}  // namespace

bool Utf8ToCp437Exact(std::string_view text, std::string* out, std::string* refused) {
  std::string converted;
  converted.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // NextUtf8 moves `i` past a character it accepts, so the start is kept for the refusal
    // message.
    const size_t start = i;
    char32_t c = 0;
    if (!NextUtf8(text, &i, &c)) {
      if (refused != nullptr) *refused = Refusal(text, start, false, 0);
      return false;
    }
    uint8_t code = 0;
    if (!UnicodeToCp437(c, &code)) {
      if (refused != nullptr) *refused = Refusal(text, start, true, c);
      return false;
    }
    converted += static_cast<char>(code);
  }
  *out = std::move(converted);
  return true;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    // Cp437ToUtf8 would turn control codes into glyphs, a line end included, so the lower half is
    // copied as it is.
    if (code < 0x80)
      out += ch;
    else
      out += Cp437ToUtf8(code);
  }
  return out;
}

std::string Cp437ScreenToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) out += Cp437ToUtf8(static_cast<uint8_t>(ch));
  return out;
}

}  // namespace fn
