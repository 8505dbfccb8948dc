// SPDX-License-Identifier: MIT
#pragma once
// Values of the application's language as the statement runners and the
// run times hold them, without the heap: the kinds and a value that points
// at its characters. Freestanding, so that fnrun, FNRUN.COM and the
// bindings share them.
#include <stddef.h>
#include <stdint.h>

namespace fn::statement {

enum class ValueKind : uint8_t { Nil, Character, Integer, Floating, Logical };

// A value whose characters live elsewhere (a statement's text area, a
// result area, a std::string); `text` ends in a NUL after `length` bytes.
struct Literal {
  ValueKind kind = ValueKind::Nil;
  const char* text = nullptr;  // Character
  size_t length = 0;           // Character: bytes, NUL included if any
  int64_t integer = 0;         // Integer
  double floating = 0;         // Floating
  bool logical = false;        // Logical
};

}  // namespace fn::statement
