#include "frame/frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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
  if (v == nullptr) return 0;
  if (v->kind == Value::Kind::Integer) return static_cast<uint16_t>(v->integer);
  if (v->kind == Value::Kind::Floating) {
    if (!std::isfinite(v->floating)) return 0;
    // Drop the fraction toward zero, then keep the low 16 bits of the whole
    // number, whatever its size.
    double whole = std::fmod(std::trunc(v->floating), 65536.0);
    if (whole < 0) whole += 65536.0;
    return static_cast<uint16_t>(whole);
  }
  return 0;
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
  for (const Value& v : params) {
    if (out.count == kMaxRefParams) break;
    const int i = out.count++;
    RefParam& r = out.refs[i];
    switch (v.kind) {
      case Value::Kind::Nil:
        r = {RefType::Nil, nullptr};
        break;
      case Value::Kind::Character:
        r = {RefType::Character, v.text.c_str()};
        break;
      case Value::Kind::Integer:
        out.numbers[i] = static_cast<double>(v.integer);
        r = {RefType::Numeric, &out.numbers[i]};
        break;
      case Value::Kind::Floating:
        out.numbers[i] = v.floating;
        r = {RefType::Numeric, &out.numbers[i]};
        break;
      case Value::Kind::Logical:
        out.logicals[i] = v.logical ? 1 : 0;
        r = {RefType::Logical, &out.logicals[i]};
        break;
    }
  }
}

std::string ToLiteral(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Nil:
      return "NIL";
    case Value::Kind::Logical:
      return v.logical ? ".T." : ".F.";
    case Value::Kind::Integer:
      return std::to_string(v.integer);
    case Value::Kind::Floating: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", v.floating);
      std::string s = buf;
      if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
      return s;
    }
    case Value::Kind::Character: {
      std::string s = "\"";
      for (unsigned char c : v.text) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          s += buf;
        } else {
          s += static_cast<char>(c);
        }
      }
      return s + "\"";
    }
  }
  return "NIL";
}

}  // namespace fn
