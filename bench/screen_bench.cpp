// SPDX-License-Identifier: MIT
// The screen routines through the frame on the modelled PC, each beside the
// plain memory operation that moves the same bytes: FNWINDOW's save and a
// move of a 20 x 60 window, FNSCROLL of 21 rows, FNIL's scan over the
// page. The ratio of a routine to its floor is what to read.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace {

using fn::Value;

constexpr uint32_t kPage = 0xB8000;  // the colour text page, linear
constexpr int kRowBytes = 160;

// A routine found once, called with these parameters in a loop.
class Caller {
 public:
  Caller(const char* name, std::vector<Value> args)
      : run_(pc_), routine_(*fn::ProgramRun::Table().Find(name)), args_(std::move(args)) {
    for (uint32_t i = 0; i < 4000; ++i) pc_.Memory()[kPage + i] = static_cast<uint8_t>(i * 13);
  }
  Value Call() { return run_.Call(routine_, args_); }
  Value Call(const std::vector<Value>& args) { return run_.Call(routine_, args); }
  fn::ModelPc& Pc() { return pc_; }

 private:
  fn::ModelPc pc_;
  fn::ProgramRun run_;
  const fn::Routine& routine_;
  std::vector<Value> args_;
};

std::vector<Value> Window(int top, int left, int bottom, int right, const char* action) {
  return {Value::Integer(top), Value::Integer(left), Value::Integer(bottom), Value::Integer(right),
          Value::Character(action)};
}

void BM_WindowSave(benchmark::State& state) {
  Caller c("FNWINDOW", Window(0, 0, 0, 0, "S"));
  for (auto _ : state) benchmark::DoNotOptimize(c.Call());
}
BENCHMARK(BM_WindowSave);

void BM_MemcpyOfThePage(benchmark::State& state) {
  fn::ModelPc pc;
  uint8_t snapshot[4000];
  for (auto _ : state) {
    std::memcpy(snapshot, pc.Memory() + kPage, sizeof snapshot);
    benchmark::DoNotOptimize(snapshot);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOfThePage);

// A 20 x 60 window moved right and back left: two moves an iteration.
void BM_WindowMove20x60(benchmark::State& state) {
  Caller c("FNWINDOW", Window(0, 0, 0, 0, "S"));
  c.Call();
  const auto right = Window(2, 5, 21, 64, "R"), left = Window(2, 6, 21, 65, "L");
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.Call(right));
    benchmark::DoNotOptimize(c.Call(left));
  }
}
BENCHMARK(BM_WindowMove20x60);

// The same two moves as memmoves of the window's rows and the refilled cells.
void BM_MemmoveOfTheWindowRows(benchmark::State& state) {
  fn::ModelPc pc;
  uint8_t* page = pc.Memory() + kPage;
  uint8_t snapshot[4000] = {};
  for (auto _ : state) {
    for (int row = 2; row <= 21; ++row) {
      uint8_t* r = page + row * kRowBytes;
      std::memmove(r + 12, r + 10, 120);
      std::memcpy(r + 10, snapshot + row * kRowBytes + 10, 2);
    }
    for (int row = 2; row <= 21; ++row) {
      uint8_t* r = page + row * kRowBytes;
      std::memmove(r + 10, r + 12, 120);
      std::memcpy(r + 130, snapshot + row * kRowBytes + 130, 2);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemmoveOfTheWindowRows);

void BM_Scroll21Rows(benchmark::State& state) {
  Caller c("FNSCROLL",
           {Value::Character("U"), Value::Integer(2), Value::Integer(22), Value::Integer(1)});
  for (auto _ : state) benchmark::DoNotOptimize(c.Call());
}
BENCHMARK(BM_Scroll21Rows);

// Rows 3 to 22 one row up over columns 2 to 78, row 22 blanked.
void BM_MemmoveOfTheScrolledRows(benchmark::State& state) {
  fn::ModelPc pc;
  uint8_t* page = pc.Memory() + kPage;
  for (auto _ : state) {
    for (int row = 2; row < 22; ++row)
      std::memmove(page + row * kRowBytes + 4, page + (row + 1) * kRowBytes + 4, 154);
    uint8_t* last = page + 22 * kRowBytes + 4;
    for (int i = 0; i < 77; ++i) {
      last[2 * i] = ' ';
      last[2 * i + 1] = 0x07;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemmoveOfTheScrolledRows);

// FNIL from the page's last cell over 1,999 blank cells.
void BM_FnilOverTheBlankPage(benchmark::State& state) {
  Caller c("FNIL", {Value::Integer(24), Value::Integer(79)});
  for (uint32_t i = 0; i < 4000; i += 2) c.Pc().Memory()[kPage + i] = ' ';
  for (auto _ : state) benchmark::DoNotOptimize(c.Call());
}
BENCHMARK(BM_FnilOverTheBlankPage);

// The same scan as a loop over the character bytes, each looked up in a
// 256-entry class table.
void BM_PlainScanOfThePage(benchmark::State& state) {
  fn::ModelPc pc;
  const uint8_t* page = pc.Memory() + kPage;
  bool numeric[256] = {};
  for (const char c : std::string("0123456789., -+")) numeric[static_cast<uint8_t>(c)] = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page);
    benchmark::DoNotOptimize(numeric);
    int count = 0;
    for (int cell = 1998; cell >= 0 && numeric[page[cell * 2]]; --cell) ++count;
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_PlainScanOfThePage);

}  // namespace
