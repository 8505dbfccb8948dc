// SPDX-License-Identifier: MIT
#pragma once
// The reference form's pointers for a call, made from the statement
// language's values without the heap: the run time's side of a call, so
// that the language knows nothing of it. Freestanding, so that fnrun,
// FNRUN.COM and the bindings share it.
#include <stdint.h>

#include "frame/runtime.h"
#include "statement/value.h"

namespace fn {

// One pointer for each of the first kMaxRefParams values added. A
// character value points at its characters, a number (whole or not) at a
// double, a logical at a uint16_t of 0 or 1. The pointers stay valid while
// this object and the added texts live.
struct ReferenceArgs {
  RefParam refs[kMaxRefParams];
  double numbers[kMaxRefParams];
  uint16_t logicals[kMaxRefParams];
  int count = 0;

  // Adds the next parameter; beyond kMaxRefParams it is left out.
  void Add(const statement::Literal& v) {
    if (count == kMaxRefParams) return;
    const int i = count++;
    RefParam& r = refs[i];
    switch (v.kind) {
      case statement::ValueKind::Nil:
        r = {RefType::Nil, nullptr};
        return;
      case statement::ValueKind::Character:
        r = {RefType::Character, v.text};
        return;
      case statement::ValueKind::Integer:
        numbers[i] = static_cast<double>(v.integer);
        r = {RefType::Numeric, &numbers[i]};
        return;
      case statement::ValueKind::Floating:
        numbers[i] = v.floating;
        r = {RefType::Numeric, &numbers[i]};
        return;
      case statement::ValueKind::Logical:
        logicals[i] = v.logical ? 1 : 0;
        r = {RefType::Logical, &logicals[i]};
        return;
    }
  }
};

}  // namespace fn
