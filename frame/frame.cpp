// SPDX-License-Identifier: MIT
#include "frame/frame.h"

#include "statement/number.h"
#include "statement/printer.h"

namespace fn {

void Frame::Enter(std::span<const Value> params) {
  params_ = params;
  result_.Reset(Value::Kind::Nil);
}

const Value* Frame::Param(int n) const {
  if (n < 1 || static_cast<size_t>(n) > params_.size()) return nullptr;
  return &params_[static_cast<size_t>(n - 1)];
}

const char* Frame::ParamString(int n) {
  const Value* v = Param(n);
  if (v == nullptr || v->kind != Value::Kind::Character) return nullptr;
  return v->text.c_str();  // ends at the first NUL the text holds
}

uint16_t Frame::ParamInt(int n) {
  const Value* v = Param(n);
  return v == nullptr ? 0 : statement::ParamIntOf(v->kind, v->integer, v->floating);
}

void Frame::ReturnInt(uint16_t value) { result_ = Value::Integer(static_cast<int16_t>(value)); }

void Frame::ReturnLogical(uint16_t value) { result_ = Value::Logical(value != 0); }

void Frame::ReturnString(const char* text) {
  // In place: the result's own storage is reused from call to call. The
  // text is taken a byte at a time: it was most likely written so just now
  // (a result area), and wide loads of fresh byte stores wait for them.
  result_.Reset(Value::Kind::Character);
  if (text != nullptr)
    for (; *text != '\0'; ++text) result_.text.push_back(*text);
}

void Frame::ReturnNil() {}

void MakeReferenceArgs(std::span<const Value> params, ReferenceArgs& out) {
  out.count = 0;
  for (const Value& v : params) out.Add(View(v));
}

statement::Literal View(const Value& v) {
  statement::Literal l;
  l.kind = v.kind;
  l.text = v.text.c_str();
  l.length = v.text.size();
  l.integer = v.integer;
  l.floating = v.floating;
  l.logical = v.logical;
  return l;
}

std::string ToLiteral(const Value& v) {
  std::string s(statement::LiteralSize(v.text.size()) + statement::kLongestNumber, '\0');
  s.resize(statement::AppendLiteral(View(v), s.data(), 0, s.size()));
  return s;
}

}  // namespace fn
