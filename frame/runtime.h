// SPDX-License-Identifier: MIT
#pragma once
// What a routine sees of the run time: its parameters by number and one
// result. Routine code includes only this header of the frame, so it uses
// nothing beyond fixed-width integers.
#include <stdint.h>

namespace fn {

class RunTime {
 public:
  // Characters of parameter n up to the first NUL; null when it is not a
  // character value (or n is above the count passed).
  virtual const char* ParamString(int n) = 0;
  // Low 16 bits of an integer numeric; a floating numeric with its fraction
  // dropped, cut to 16 bits; 0 for anything else.
  virtual uint16_t ParamInt(int n) = 0;
  virtual void ReturnInt(uint16_t value) = 0;       // taken as signed
  virtual void ReturnLogical(uint16_t value) = 0;   // non-zero is true
  virtual void ReturnString(const char* text) = 0;  // copied at once; null is ""
  virtual void ReturnNil() = 0;

 protected:
  ~RunTime() = default;
};

// The reference form: one pointer for each of the first eight parameters.
// A character value points at its NUL-terminated characters, a number (whole
// or not) at an 8-byte IEEE double, a logical at a uint16_t of 0 or 1.
enum class RefType : uint8_t { Nil, Character, Numeric, Logical };

struct RefParam {
  RefType type;
  const void* value;  // null for NIL
};

constexpr int kMaxRefParams = 8;

}  // namespace fn
