// SPDX-License-Identifier: MIT
#pragma once
// The run time's side of a call: holds the parameters of the current call
// and its result, and offers the six operations to the routine.
#include <span>
#include <utility>
#include <vector>

#include "frame/reference_args.h"
#include "frame/runtime.h"
#include "frame/value.h"

namespace fn {

class Frame final : public RunTime {
 public:
  // Starts a plain-form call: the parameters are set and the result is NIL.
  // The values are not copied; they must outlive the call.
  void Enter(std::span<const Value> params);
  const Value& Result() const { return result_; }
  // The result, moved out: the next call starts from NIL anyway.
  Value TakeResult() { return std::move(result_); }

  const char* ParamString(int n) override;
  uint16_t ParamInt(int n) override;
  void ReturnInt(uint16_t value) override;
  void ReturnLogical(uint16_t value) override;
  void ReturnString(const char* text) override;
  void ReturnNil() override;

 private:
  const Value* Param(int n) const;

  std::span<const Value> params_;
  Value result_;
};

// Builds the reference form's pointers for a call with these parameters.
// The pointers stay valid while `params` and `out` live.
void MakeReferenceArgs(std::span<const Value> params, ReferenceArgs& out);

}  // namespace fn
