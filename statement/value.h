// SPDX-License-Identifier: MIT
#pragma once
// Values of the application's language as the statement runners and the
// run times hold them, without the heap: the kinds, a value that points at
// its characters, and the reference form's pointers made from values.
// Freestanding, so that fnrun, FNRUN.COM and the bindings share them.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"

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

// The reference form's pointers for a call: one for each of the first
// kMaxRefParams values added. A character value points at its characters,
// a number (whole or not) at a double, a logical at a uint16_t of 0 or 1.
// The pointers stay valid while this object and the added texts live.
struct ReferenceArgs {
  RefParam refs[kMaxRefParams];
  double numbers[kMaxRefParams];
  uint16_t logicals[kMaxRefParams];
  int count = 0;

  // Adds the next parameter; beyond kMaxRefParams it is left out.
  void Add(const Literal& v);
};

}  // namespace fn::statement
