// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the PC's character set, as Unicode: the glyphs of codes 1
// to 31 and 127 included, a blank for code 0.
#include <cstdint>
#include <string>

#include "platform/cp437_codes.h"

namespace fn {

std::string Utf8(char32_t c);
// UTF-8 text as code page 437: each character that has a code becomes it;
// every other byte (not UTF-8, or a character without a code) stays as it is.
std::string Utf8ToCp437(const std::string& text);
inline std::string Cp437ToUtf8(uint8_t code) { return Utf8(Cp437ToUnicode(code)); }

}  // namespace fn
