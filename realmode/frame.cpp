// SPDX-License-Identifier: MIT
#include "realmode/frame.h"

#include "statement/number.h"

namespace fn::dos {

using statement::Literal;
using statement::ValueKind;

// Only the pointer is kept, so the caller's array must stay in place until the call ends.
void DosFrame::Enter(const Literal* args, int count) {
  args_ = args;
  count_ = count;
  result_ = Literal{};
}

// Parameters count from 1: with two arguments, n = 2 gives args_[1], while 0 and 3 give null.
const Literal* DosFrame::Param(int n) const {
  if (n < 1 || n > count_) return nullptr;
  return &args_[n - 1];
}

const char* DosFrame::ParamString(int n) {
  const Literal* v = Param(n);
  if (v == nullptr || v->kind != ValueKind::Character) return nullptr;
  return v->text;
}

uint16_t DosFrame::ParamInt(int n) {
  const Literal* v = Param(n);
  return v == nullptr ? 0 : statement::ParamIntOf(v->kind, v->integer, v->floating);
}

void DosFrame::ReturnInt(uint16_t value) {
  result_ = Literal{};
  result_.kind = ValueKind::Integer;
  // The bits are reread as signed, so 65535 becomes -1.
  result_.integer = static_cast<int16_t>(value);
}

void DosFrame::ReturnLogical(uint16_t value) {
  result_ = Literal{};
  result_.kind = ValueKind::Logical;
  result_.logical = value != 0;
}

void DosFrame::ReturnString(const char* text) {
  size_t n = 0;
  // Stopping at n = 255 leaves room for the NUL; a null text gives an empty string.
  if (text != nullptr)
    for (; text[n] != '\0' && n + 1 < kResultSize; ++n) resultText_[n] = text[n];
  resultText_[n] = '\0';
  result_ = Literal{};
  result_.kind = ValueKind::Character;
  // Points into this frame, so the next ReturnString overwrites the text.
  result_.text = resultText_;
  result_.length = n;
}

// Enter has already reset the result.
void DosFrame::ReturnNil() {}

void DosFrame::ReferenceArgs(fn::ReferenceArgs& out) const {
  out.count = 0;
  for (int i = 0; i < count_; ++i) out.Add(args_[i]);
}

}  // namespace fn::dos
