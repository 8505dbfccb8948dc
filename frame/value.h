// SPDX-License-Identifier: MIT
#pragma once
// Values of the application's language as the run time holds them.
#include <cstdint>
#include <string>

#include "statement/value.h"

namespace fn {

struct Value {
  using Kind = statement::ValueKind;

  Kind kind = Kind::Nil;
  std::string text;      // Character: any bytes, NUL included
  int64_t integer = 0;   // Integer
  double floating = 0;   // Floating
  bool logical = false;  // Logical

  static Value Nil() { return {}; }
  // Becomes an empty value of this kind, keeping the text's storage.
  void Reset(Kind k) {
    kind = k;
    text.clear();
    integer = 0;
    floating = 0;
    logical = false;
  }
  static Value Character(std::string s) {
    Value v;
    v.kind = Kind::Character;
    v.text = std::move(s);
    return v;
  }
  static Value Integer(int64_t i) {
    Value v;
    v.kind = Kind::Integer;
    v.integer = i;
    return v;
  }
  static Value Floating(double d) {
    Value v;
    v.kind = Kind::Floating;
    v.floating = d;
    return v;
  }
  static Value Logical(bool b) {
    Value v;
    v.kind = Kind::Logical;
    v.logical = b;
    return v;
  }

  bool operator==(const Value&) const = default;
};

// The value as the statements' run time sees it: its text points into v.
statement::Literal View(const Value& v);

// The value as a literal of the application's language: "CR", 5, -1, .T.,
// NIL. In a character value every byte outside printable ASCII, the double
// quote and the backslash print as \xHH.
std::string ToLiteral(const Value& v);

}  // namespace fn
