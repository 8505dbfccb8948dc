// SPDX-License-Identifier: MIT
#pragma once
// Values printed as literals of the language, as both statement runners
// and the public API print results: NIL, .T., .F., -1, 4.5, "CR". Into a
// caller's buffer, cut at its end, without the heap.
#include <stddef.h>

#include "statement/value.h"

namespace fn::statement {

// Appends the value's literal to out, which holds `size` bytes; gives the
// new length, never beyond size - 1. In a character value every byte
// outside printable ASCII, the double quote and the backslash print as
// \xHH; a floating number prints as "%.15g" with ".0" added when that
// shows no point or exponent (3.0, 0.25, 1e+20, inf).
size_t AppendLiteral(const Literal& value, char* out, size_t length, size_t size);

// The most a literal of a character value of n bytes takes, its NUL not
// counted; any other literal takes less than kLongestNumber.
constexpr size_t LiteralSize(size_t n) { return 4 * n + 2; }
constexpr size_t kLongestNumber = 32;

// Appends text up to its NUL, cut at the end of out.
size_t Append(const char* text, char* out, size_t length, size_t size);

}  // namespace fn::statement
