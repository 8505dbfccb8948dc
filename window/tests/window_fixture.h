#pragma once
// A modelled PC with a run, and the page as plain bytes for comparing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/model_pc.h"
#include "program/program_run.h"

namespace fn::test {

inline Value I(int64_t n) { return Value::Integer(n); }
inline Value S(std::string s) { return Value::Character(std::move(s)); }

constexpr int kPageBytes = 4000;

inline size_t At(int row, int column) { return static_cast<size_t>((row * 80 + column) * 2); }

struct Screen {
  ModelPc pc;
  ProgramRun run{pc};

  uint8_t* Page() { return pc.Memory() + ModelPc::Linear(pc.TextSegment(), 0); }
  std::vector<uint8_t> Copy() { return {Page(), Page() + kPageBytes}; }
  void Show(const std::vector<uint8_t>& bytes) {
    for (int i = 0; i < kPageBytes; ++i) Page()[i] = bytes[static_cast<size_t>(i)];
  }
  // Every cell different from its neighbours, attributes included.
  void Pattern(int salt) {
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) {
        Page()[At(row, col)] = static_cast<uint8_t>('0' + (row * 80 + col + salt) % 75);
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
