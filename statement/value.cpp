// SPDX-License-Identifier: MIT
#include "statement/value.h"

namespace fn::statement {

void ReferenceArgs::Add(const Literal& v) {
  // Further values are dropped without a sign to the caller; count stays at kMaxRefParams.
  if (count == kMaxRefParams) return;
  const int i = count++;
  RefParam& r = refs[i];
  switch (v.kind) {
    case ValueKind::Nil:
      r = {RefType::Nil, nullptr};
      return;
    case ValueKind::Character:
      r = {RefType::Character, v.text};
      return;
    case ValueKind::Integer:
      // The double in slot i belongs to parameter i. Since refs point into this object's own
      // arrays, a copied ReferenceArgs would still point into the original.
      numbers[i] = static_cast<double>(v.integer);
      r = {RefType::Numeric, &numbers[i]};
      return;
    case ValueKind::Floating:
      numbers[i] = v.floating;
      r = {RefType::Numeric, &numbers[i]};
      return;
    case ValueKind::Logical:
      logicals[i] = v.logical ? 1 : 0;
      r = {RefType::Logical, &logicals[i]};
      return;
  }
}

}  // namespace fn::statement
