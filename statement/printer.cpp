// SPDX-License-Identifier: MIT
#include "statement/printer.h"

#include "statement/number.h"

namespace fn::statement {

namespace {

// The digits go in from index 1, so index 0 stays free for the sign and a number of zero or above
// is appended from one byte later. The longest, a sign and 19 digits, fits with its NUL.
size_t AppendInteger(int64_t n, char* out, size_t length, size_t size) {
  char digits[24];
  // Negated as unsigned: the lowest int64_t has the magnitude 2^63, which int64_t cannot hold.
  size_t count =
      AppendWhole(n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n), digits + 1) + 1;
  digits[0] = '-';
  digits[count] = '\0';
  return Append(n < 0 ? digits : digits + 1, out, length, size);
}

}  // namespace

// Unless size is 0, length must be below size on entry, as the NUL is written at out[length] even
// when nothing fits.
size_t Append(const char* text, char* out, size_t length, size_t size) {
  if (size == 0) return 0;
  for (; *text != '\0' && length + 1 < size; ++text) out[length++] = *text;
  out[length] = '\0';
  return length;
}

size_t AppendLiteral(const Literal& value, char* out, size_t length, size_t size) {
  static const char kHex[] = "0123456789ABCDEF";
  switch (value.kind) {
    case ValueKind::Nil:
      return Append("NIL", out, length, size);
    case ValueKind::Logical:
      return Append(value.logical ? ".T." : ".F.", out, length, size);
    case ValueKind::Integer:
      return AppendInteger(value.integer, out, length, size);
    case ValueKind::Floating: {
      const size_t start = length;
      length = AppendDouble(value.floating, out, length, size);
      // Only the part just appended is searched. The 'n' catches both inf and nan; 3 has none of
      // the three and becomes 3.0, which ReadNumber reads back as Floating.
      for (size_t i = start; i < length; ++i)
        if (out[i] == '.' || out[i] == 'e' || out[i] == 'n') return length;
      return Append(".0", out, length, size);
    }
    case ValueKind::Character:
      break;
  }
  length = Append("\"", out, length, size);
  for (size_t i = 0; i < value.length; ++i) {
    const auto c = static_cast<uint8_t>(value.text[i]);
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      const char escape[] = {'\\', 'x', kHex[c >> 4], kHex[c & 15], '\0'};
      length = Append(escape, out, length, size);
    } else {
      const char one[] = {static_cast<char>(c), '\0'};
      length = Append(one, out, length, size);
    }
  }
  return Append("\"", out, length, size);
}

}  // namespace fn::statement
