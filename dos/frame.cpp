/*
 * Carries a routine's parameters in and its answer out, and writes answers as literals. Enter must
 * come first in each call: it points the frame at the caller's arguments and clears the result,
 * which the Return methods then fill. Text answers and the numeric and logical reference arguments
 * live in buffers inside the frame, so later calls overwrite them. The appending functions take
 * the current length and return the new one, so they can be chained over one buffer.
 */
#include "dos/frame.h"

namespace fn::dos {

// The arguments are not copied, so the array must stay valid until the routine is done with its
// parameters.
void DosFrame::Enter(const DosValue* args, int count) {
  args_ = args;
  count_ = count;
  result_ = DosValue{};
}

// Parameters count from 1; a number outside the passed ones gives null, which the readers below
// turn into null or 0.
const DosValue* DosFrame::Param(int n) const {
  if (n < 1 || n > count_) return nullptr;
  return &args_[n - 1];
}

const char* DosFrame::ParamString(int n) {
  const DosValue* v = Param(n);
  if (v == nullptr || v->kind != DosValue::Kind::Character) return nullptr;
  return v->text;
}

uint16_t DosFrame::ParamInt(int n) {
  const DosValue* v = Param(n);
  if (v == nullptr) return 0;
  if (v->kind == DosValue::Kind::Integer) return static_cast<uint16_t>(v->integer);
  if (v->kind == DosValue::Kind::Floating) return WholeLow16(v->floating);
  return 0;
}

void DosFrame::ReturnInt(uint16_t value) {
  result_ = DosValue{};
  result_.kind = DosValue::Kind::Integer;
  result_.integer = static_cast<int16_t>(value);
}

void DosFrame::ReturnLogical(uint16_t value) {
  result_ = DosValue{};
  result_.kind = DosValue::Kind::Logical;
  result_.logical = value != 0;
}

// Copies the text, cutting it to kResultSize - 1 characters; null answers as the empty text.
void DosFrame::ReturnString(const char* text) {
  size_t n = 0;
  if (text != nullptr)
    for (; text[n] != '\0' && n + 1 < kResultSize; ++n) resultText_[n] = text[n];
  resultText_[n] = '\0';
  result_ = DosValue{};
  result_.kind = DosValue::Kind::Character;
  result_.text = resultText_;
  result_.length = static_cast<uint16_t>(n);
}

// Leaves the result as Enter cleared it, so it does not undo an answer already set in the same
// call.
void DosFrame::ReturnNil() {}

// Character entries point at the caller's own text, numbers and logicals at copies in the frame.
// Arguments past kMaxRefParams are dropped, so refs needs room for no more than that.
int DosFrame::ReferenceArgs(RefParam* refs) {
  const int count = count_ < kMaxRefParams ? count_ : kMaxRefParams;
  for (int i = 0; i < count; ++i) {
    const DosValue& v = args_[i];
    switch (v.kind) {
      case DosValue::Kind::Nil:
        refs[i] = {RefType::Nil, nullptr};
        break;
      case DosValue::Kind::Character:
        refs[i] = {RefType::Character, v.text};
        break;
      case DosValue::Kind::Integer:
        numbers_[i] = static_cast<double>(v.integer);
        refs[i] = {RefType::Numeric, &numbers_[i]};
        break;
      case DosValue::Kind::Floating:
        numbers_[i] = v.floating;
        refs[i] = {RefType::Numeric, &numbers_[i]};
        break;
      case DosValue::Kind::Logical:
        logicals_[i] = v.logical ? 1 : 0;
        refs[i] = {RefType::Logical, &logicals_[i]};
        break;
    }
  }
  return count;
}

// Straight from the bits, so no floating-point library is needed and every
// magnitude is exact: value = mantissa x 2^exponent.
uint16_t WholeLow16(double value) {
  uint64_t bits;
  __builtin_memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0x7FF || biased == 0) return 0;  // infinity, NaN; zero and below 1
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  // 1075 is the exponent bias 1023 plus the 52 fraction bits. For 300.75, biased is 1031 and the
  // exponent -44, and the mantissa shifted right by 44 is 300.
  const int exponent = biased - 1075;
  uint16_t low = 0;
  // The low 16 bits are all zero from here on, and large exponents would exceed the width of the
  // shift.
  if (exponent >= 16) {
    low = 0;
  } else if (exponent >= 0) {
    low = static_cast<uint16_t>(mantissa << exponent);
  } else if (exponent > -53) {
    low = static_cast<uint16_t>(mantissa >> -exponent);
  }
  // Two's complement of the truncated magnitude: -1.5 gives 1, then 0xFFFF.
  if (bits >> 63) low = static_cast<uint16_t>(0x10000 - low);
  return low;
}

// Needs length below size on entry; text that does not fit is cut, and the terminator is always
// written.
size_t Append(const char* text, char* out, size_t length, size_t size) {
  for (; *text != '\0' && length + 1 < size; ++text) out[length++] = *text;
  out[length] = '\0';
  return length;
}

namespace {

size_t AppendNumber(int64_t n, char* out, size_t length, size_t size) {
  char digits[24];
  int count = 0;
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // Results are 16-bit numbers, so the digits come from 32-bit division.
  uint32_t m = static_cast<uint32_t>(magnitude);
  do {
    // Digits come out lowest first with the sign last, so -40 is stored as "04-" and copied out
    // backwards.
    digits[count++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) digits[count++] = '-';
  while (count > 0 && length + 1 < size) out[length++] = digits[--count];
  out[length] = '\0';
  return length;
}

}  // namespace

size_t AppendLiteral(const DosValue& value, char* out, size_t length, size_t size) {
  static const char kHex[] = "0123456789ABCDEF";
  switch (value.kind) {
    case DosValue::Kind::Nil:
      return Append("NIL", out, length, size);
    case DosValue::Kind::Logical:
      return Append(value.logical ? ".T." : ".F.", out, length, size);
    case DosValue::Kind::Integer:
    case DosValue::Kind::Floating:  // routines answer whole numbers only
      return AppendNumber(value.integer, out, length, size);
    case DosValue::Kind::Character:
      break;
  }
  length = Append("\"", out, length, size);
  for (uint16_t i = 0; i < value.length; ++i) {
    const auto c = static_cast<uint8_t>(value.text[i]);
    // Goes by length, so a zero byte inside the text appears as \x00; a line feed becomes \x0A.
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

}  // namespace fn::dos
