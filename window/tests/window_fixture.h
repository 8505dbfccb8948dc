// SPDX-License-Identifier: MIT
#pragma once
// A modelled PC with a run, and the page as plain bytes for comparing.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "model/testing/pc_support.h"
#include "program/program_run.h"

namespace fn::test {

inline Value I(int64_t n) { return Value::Integer(n); }
inline Value S(std::string s) { return Value::Character(std::move(s)); }

// The offset of a cell of the page.
inline size_t At(int row, int column) { return CellOffset(row, column); }

struct Screen {
  ModelPc pc;
  ProgramRun run{pc};

  uint8_t* Page() { return TextPage(pc); }
  std::vector<uint8_t> Copy() { return CopyPage(pc); }
  void Show(const std::vector<uint8_t>& bytes) {
    for (int i = 0; i < kPageBytes; ++i) Page()[i] = bytes[static_cast<size_t>(i)];
  }
  // Every cell different from its neighbours, attributes included.
  void Pattern(int salt) {
    for (int row = 0; row < kTextRows; ++row)
      for (int col = 0; col < kTextColumns; ++col) {
        Page()[At(row, col)] = static_cast<uint8_t>('0' + (row * kTextColumns + col + salt) % 75);
        Page()[At(row, col) + 1] = static_cast<uint8_t>(row * 16 + col + salt);
      }
  }
  Value Window(int top, int left, int bottom, int right, Value action) {
    return run.Call("FNWINDOW", {I(top), I(left), I(bottom), I(right), std::move(action)});
  }
  Value Window(int top, int left, int bottom, int right, const char* action) {
    return Window(top, left, bottom, right, S(action));
  }
  std::vector<uint8_t> Snapshot() const {
    const uint8_t* s = run.windows.Snapshot();
    return {s, s + kPageBytes};
  }
};

}  // namespace fn::test
