#pragma once
// FNRUN.COM's run time: the values of a statement's arguments, held in
// fixed areas, offered to a routine through the six operations, and the
// result printed as fnrun prints it.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"

namespace fn::dos {

struct DosValue {
  enum class Kind : uint8_t { Nil, Character, Integer, Floating, Logical };
  Kind kind = Kind::Nil;
  const char* text = nullptr;  // Character: NUL-terminated, in the statement's text area
  uint16_t length = 0;
  int64_t integer = 0;
  double floating = 0;
  bool logical = false;
};

constexpr int kMaxArgs = 16;
constexpr size_t kResultSize = 256;  // a longer returned text is cut here

class DosFrame final : public RunTime {
 public:
  // Starts a plain-form call with these arguments; the result is NIL.
  void Enter(const DosValue* args, int count);
  const DosValue& Result() const { return result_; }

  // The reference form's pointers for the arguments of the last Enter.
  int ReferenceArgs(RefParam* refs);

  const char* ParamString(int n) override;
  uint16_t ParamInt(int n) override;
  void ReturnInt(uint16_t value) override;
  void ReturnLogical(uint16_t value) override;
  void ReturnString(const char* text) override;
  void ReturnNil() override;

 private:
  const DosValue* Param(int n) const;

  const DosValue* args_ = nullptr;
  int count_ = 0;
  DosValue result_;
  char resultText_[kResultSize] = {};
  double numbers_[kMaxRefParams] = {};
  uint16_t logicals_[kMaxRefParams] = {};
};

// The low 16 bits of a double's whole part (the fraction dropped toward
// zero); 0 for an infinity or NaN.
uint16_t WholeLow16(double value);

// Appends the value as a literal of the language (NIL, .T., -1, "CR",
// bytes outside printable ASCII as \xHH) to out, which holds `size` bytes;
// gives the new length, never beyond size - 1.
size_t AppendLiteral(const DosValue& value, char* out, size_t length, size_t size);
// Appends text, cut at the end of out.
size_t Append(const char* text, char* out, size_t length, size_t size);

}  // namespace fn::dos
