// SPDX-License-Identifier: MIT
#include "drives/cp437_names.h"

#include <cstdint>

#include "platform/cp437.h"

namespace fn::cp437_names {

namespace {

// The code page's small letters with capitals of their own, beside them.
constexpr struct {
  unsigned char small, capital;
} kPairs[] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
              {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};

// One character of UTF-8 text at `at`, moving past it; none where the text
// is not UTF-8 there (a stray or missing continuation, an overlong form, a
// surrogate, past U+10FFFF).
std::optional<char32_t> Next(std::string_view s, size_t* at) {
  const auto lead = static_cast<unsigned char>(s[*at]);
  size_t more = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() - *at <= more) return std::nullopt;
  for (size_t i = 1; i <= more; ++i) {
    const auto b = static_cast<unsigned char>(s[*at + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (b & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  *at += more + 1;
  return c;
}

}  // namespace

char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  for (const auto& p : kPairs)
    if (u == p.small) return static_cast<char>(p.capital);
  return c;
}

char Lower(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u - 'A' + 'a');
  for (const auto& p : kPairs)
    if (u == p.capital) return static_cast<char>(p.small);
  return c;
}

std::string HostSpelling(std::string_view dos) {
  std::string host;
  host.reserve(dos.size() * 3);
  for (char c : dos) {
    const auto u = static_cast<unsigned char>(c);
    host += u < 0x80 ? std::string(1, c) : Cp437ToUtf8(u);
  }
  return host;
}

std::optional<std::string> DosSpelling(std::string_view host) {
  std::string dos;
  dos.reserve(host.size());
  for (size_t at = 0; at < host.size();) {
    const std::optional<char32_t> c = Next(host, &at);
    if (!c) return std::string(host);  // not UTF-8: the code page's bytes as they stand
    uint8_t code = 0;
    if (*c < 0x80) {
      code = static_cast<uint8_t>(*c);
    } else if (!UnicodeToCp437(*c, &code) || code < 0x80) {
      return std::nullopt;
    }
    dos += static_cast<char>(code);
  }
  return dos;
}

}  // namespace fn::cp437_names
