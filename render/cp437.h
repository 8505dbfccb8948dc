// Code page 437, the PC's character set, as Unicode: the font builder uses it
// to find each character's glyph in a Unicode console font.
#pragma once

#include <cstdint>

namespace fn::render_detail {

// Unicode code point that code page 437 character `code` shows. Code 0 shows
// as a blank (U+0020); 1-31 and 127 are the PC's graphic symbols, not controls.
char32_t Cp437ToUnicode(uint8_t code);

}  // namespace fn::render_detail
