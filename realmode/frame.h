// SPDX-License-Identifier: MIT
#pragma once
// FNRUN.COM's run time: a statement's arguments offered to a routine
// through the six operations, and its result in a fixed area. frame/'s
// Frame keeps its values on the heap, which real mode has not; both read
// and print values through statement/.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"
#include "frame/reference_args.h"
#include "statement/value.h"

namespace fn::dos {

constexpr size_t kResultSize = 256;  // a longer returned text is cut here

class DosFrame final : public RunTime {
 public:
  // Starts a plain-form call with these arguments; the result is NIL.
  void Enter(const statement::Literal* args, int count);
  const statement::Literal& Result() const { return result_; }

  // The reference form's pointers for the arguments of the last Enter.
  void ReferenceArgs(fn::ReferenceArgs& out) const;

  const char* ParamString(int n) override;
  uint16_t ParamInt(int n) override;
  void ReturnInt(uint16_t value) override;
  void ReturnLogical(uint16_t value) override;
  void ReturnString(const char* text) override;
  void ReturnNil() override;

 private:
  const statement::Literal* Param(int n) const;

  const statement::Literal* args_ = nullptr;
  int count_ = 0;
  statement::Literal result_;
  char resultText_[kResultSize] = {};
};

}  // namespace fn::dos
