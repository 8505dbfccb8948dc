// SPDX-License-Identifier: MIT
#pragma once
// Code page 437 and Unicode, each way, without the standard library, so the
// real-mode runner reads text as fnrun does.
#include <stddef.h>
#include <stdint.h>

namespace fn {

char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code of a Unicode character, when it has one.
bool UnicodeToCp437(char32_t c, uint8_t* code);
// UTF-8 text as code page 437: each character that has a code becomes it;
// every other byte (not UTF-8, or a character without a code) stays as it
// is. `out` has room for `length` bytes, which is the most it can need;
// gives the bytes written.
size_t Utf8ToCp437(const char* text, size_t length, char* out);

}  // namespace fn
