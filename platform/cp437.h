#pragma once
// Code page 437, the PC's character set, as Unicode: the glyphs of codes 1
// to 31 and 127 included, a blank for code 0.
#include <cstdint>
#include <string>

namespace fn {

char32_t Cp437ToUnicode(uint8_t code);
std::string Utf8(char32_t c);
inline std::string Cp437ToUtf8(uint8_t code) { return Utf8(Cp437ToUnicode(code)); }

}  // namespace fn
