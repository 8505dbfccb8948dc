// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the PC's character set, as Unicode: the glyphs of codes 1
// to 31 and 127 included, a blank for code 0.
//
// The one rule for text: inside the PC it is code page 437; at every edge
// (a terminal, a host name, a Harbour code page, an API caller) it is
// converted with this table, both ways. Going out, a code always has its
// character. Coming in, a character without a code is never made into a
// stand-in such as `?` (a DOS wildcard): the exact conversions refuse the
// whole text and say which character it was; the lenient one keeps the
// bytes as they are.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437_codes.h"

namespace fn {

std::string Utf8(char32_t c);
inline std::string Cp437ToUtf8(uint8_t code) { return Utf8(Cp437ToUnicode(code)); }

// UTF-8 text as code page 437: each character that has a code becomes it;
// every other byte (not UTF-8, or a character without a code) stays as it is.
std::string Utf8ToCp437(const std::string& text);

// UTF-8 text as code page 437, all of it or nothing. Both a control
// character and its glyph (U+0001 and U+263A) give code 1. False when a
// character has no code or a byte is not UTF-8; `refused` then says which,
// as "\"Я\" (U+042F) has no code page 437 form", and `out` is untouched.
bool Utf8ToCp437Exact(std::string_view text, std::string* out, std::string* refused);

// Code page 437 text as UTF-8. Text: codes below 80h are themselves, as
// ASCII and its control characters, so "\r\n" stays a line end; the rest
// are their characters. Screen: every code is its glyph, as the PC draws
// it (code 1 is ☺, code 0 a blank). Utf8ToCp437Exact gives every code of
// the text form back, and every code but 0 of the screen form.
std::string Cp437TextToUtf8(std::string_view text);
std::string Cp437ScreenToUtf8(std::string_view text);

// The character of one UTF-8 sequence at text[*at], the shortest form
// only; moves *at past it. False (and *at unmoved) for a byte that starts
// no whole sequence.
bool NextUtf8(std::string_view text, size_t* at, char32_t* c);

}  // namespace fn
