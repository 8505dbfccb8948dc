// SPDX-License-Identifier: MIT
#pragma once
// Numbers of the language, read and printed exactly, without a floating-
// point library: a literal becomes the nearest double (ties to even), as
// the application's compiler reads it, and a double prints as "%.15g".
#include <stddef.h>
#include <stdint.h>

#include "statement/value.h"

namespace fn::statement {

// No line of a statement file holds a longer number.
constexpr size_t kMaxNumberLength = 255;

// A number: an optional sign, digits with at most one point among them,
// and at least one digit (12, -3, +7, 4.5, .5, 5.). Without a point and
// below 2^53 it is an Integer, else the Floating nearest to it; either way
// its value is the nearest double. False for anything else, or for a text
// longer than kMaxNumberLength.
bool ReadNumber(const char* text, size_t length, Literal* out);

// The low 16 bits of a double's whole part (the fraction dropped toward
// zero); 0 for an infinity or NaN. The run time's reading of a floating
// numeric as a 16-bit parameter.
uint16_t WholeLow16(double value);

// Writes the decimal digits of n to out, which holds 21 bytes at least;
// gives their count. No NUL is added.
size_t AppendWhole(uint64_t n, char* out);

// The run time's reading of a value as a 16-bit parameter: the low 16
// bits of an integer numeric, a floating one's whole part cut to 16 bits,
// 0 for anything else.
inline uint16_t ParamIntOf(ValueKind kind, int64_t integer, double floating) {
  if (kind == ValueKind::Integer) return static_cast<uint16_t>(integer);
  if (kind == ValueKind::Floating) return WholeLow16(floating);
  return 0;
}

// Appends the double as printf's "%.15g" writes it (1, 0.25, 1e+20, -0,
// inf, nan) to out, which holds `size` bytes; gives the new length, never
// beyond size - 1.
size_t AppendDouble(double value, char* out, size_t length, size_t size);

}  // namespace fn::statement
