// SPDX-License-Identifier: MIT
// FNVIEW on the modelled PC, as time per action: drawing one page (Ctrl+C
// redraws), PgDn through a 100 MB report, and End on 1 MB to 1 GB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace {

constexpr size_t kLineLength = 80;  // 78 characters, CR LF

// Reports of a given size under one temporary drive C:, made once.
class Reports {
 public:
  static Reports& Get() {
    static Reports reports;
    return reports;
  }
  const std::filesystem::path& Root() const { return root_; }
  // The name of a report of this many bytes, written on first use.
  std::string Of(size_t bytes) {
    auto found = made_.find(bytes);
    if (found != made_.end()) return found->second;
    const std::string name = "R" + std::to_string(bytes / 1000000) + "MB.TXT";
    std::FILE* f = std::fopen((root_ / name).c_str(), "wb");
    std::string line;
    for (size_t written = 0; written < bytes; written += kLineLength) {
      line = "Ledger line " + std::to_string(written / kLineLength) + "\tDr\t1234.50\tCr\t0.00";
      line.resize(kLineLength - 2, ' ');
      line += "\r\n";
      std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    made_[bytes] = name;
    return name;
  }
  ~Reports() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  Reports()
      : root_(std::filesystem::temp_directory_path() /
              ("fnview_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
  }
  std::filesystem::path root_;
  std::map<size_t, std::string> made_;
};

fn::ModelSettings OnReports() {
  fn::ModelSettings s;
  s.root = Reports::Get().Root();
  return s;
}

// One viewing per iteration with `actions` presses of the key, then Esc.
void View(benchmark::State& state, size_t bytes, fn::Key key, size_t actions) {
  const std::string name = Reports::Get().Of(bytes);
  for (auto _ : state) {
    state.PauseTiming();
    fn::ModelPc pc(OnReports());
    fn::ProgramRun run(pc);
    for (size_t i = 0; i < actions; ++i) pc.PushKey(key);
    pc.PushKey(fn::Key{0x1B, 0x01, false});
    state.ResumeTiming();
    fn::Value v = run.Call("FNVIEW", {fn::Value::Character(name)});
    benchmark::DoNotOptimize(v);
  }
  state.counters["per_action"] = benchmark::Counter(
      static_cast<double>(actions),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawPage(benchmark::State& state) {
  View(state, 1000000, fn::Key{0x03, 0x2E, false}, 2000);
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

// The floor for a redraw: the same page of the same report laid out by
// hand (tabs expanded, rows blank-filled in the viewer's colour) from the
// file's bytes already in memory, and its rows copied to video memory.
void BM_PageBuiltByHand(benchmark::State& state) {
  const std::string name = Reports::Get().Of(1000000);
  std::string text(4096, '\0');
  {
    std::FILE* f = std::fopen((Reports::Get().Root() / name).c_str(), "rb");
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
  }
  fn::ModelPc pc;
  uint8_t* window = pc.Memory() + 0xB8000 + 480;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    size_t p = 0;
    for (int row = 0; row < 21; ++row) {
      uint8_t cells[160];
      for (int c = 0; c < 80; ++c) {
        cells[2 * c] = ' ';
        cells[2 * c + 1] = 0x1E;
      }
      int column = 0;
      for (; p < text.size() && text[p] != '\n'; ++p) {
        const char ch = text[p];
        if (ch == '\r') continue;
        const int repeat = ch == '\t' ? 8 - column % 8 : 1;
        for (int k = 0; k < repeat; ++k, ++column)
          if (column < 80) cells[2 * column] = ch == '\t' ? ' ' : static_cast<uint8_t>(ch);
      }
      ++p;
      std::memcpy(window + row * 160, cells, sizeof cells);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PageBuiltByHand);

// A redraw of a page whose first line runs 1 MB past the window's edge: the
// line is read block by block and passed over in the buffer.
void BM_DrawPageWithALongLine(benchmark::State& state) {
  const std::filesystem::path path = Reports::Get().Root() / "LONG.TXT";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string line(1 << 20, 'x');
    std::fwrite(line.data(), 1, line.size(), f);
    for (int i = 0; i < 40; ++i) std::fputs("Ledger line\tDr\t1234.50\r\n", f);
    std::fclose(f);
  }
  const size_t actions = 50;
  for (auto _ : state) {
    state.PauseTiming();
    fn::ModelPc pc(OnReports());
    fn::ProgramRun run(pc);
    for (size_t i = 0; i < actions; ++i) pc.PushKey(fn::Key{0x03, 0x2E, false});
    pc.PushKey(fn::Key{0x1B, 0x01, false});
    state.ResumeTiming();
    fn::Value v = run.Call("FNVIEW", {fn::Value::Character("LONG.TXT")});
    benchmark::DoNotOptimize(v);
  }
  state.counters["per_action"] = benchmark::Counter(
      static_cast<double>(actions),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPageWithALongLine)->Unit(benchmark::kMillisecond);

void BM_PgDnThrough100MB(benchmark::State& state) {
  const size_t bytes = 100000000;
  View(state, bytes, fn::Key{0, 0x51, false}, bytes / kLineLength / 21 + 1);
}
BENCHMARK(BM_PgDnThrough100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

// Files whose last line runs on for 10 MB without a line feed: after 500
// report lines, and alone (the first page then reaches it). End on each
// beside opening the same file and leaving with Esc.
std::string LongLastLine(bool alone) {
  const char* name = alone ? "ONELINE.TXT" : "LASTLONG.TXT";
  const std::filesystem::path path = Reports::Get().Root() / name;
  if (!std::filesystem::exists(path)) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; !alone && i < 500; ++i)
      std::fputs("Ledger line\tDr\t1234.50\tCr\t0.00 balance\r\n", f);
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 10; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
  }
  return name;
}

void ViewLongLastLine(benchmark::State& state, size_t ends) {
  const std::string name = LongLastLine(state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    fn::ModelPc pc(OnReports());
    fn::ProgramRun run(pc);
    for (size_t i = 0; i < ends; ++i) pc.PushKey(fn::Key{0, 0x4F, false});
    pc.PushKey(fn::Key{0x1B, 0x01, false});
    state.ResumeTiming();
    fn::Value v = run.Call("FNVIEW", {fn::Value::Character(name)});
    benchmark::DoNotOptimize(v);
  }
}

// Argument 0: after the report lines; 1: the line alone.
void BM_OpenAndEscOnALongLastLine(benchmark::State& state) { ViewLongLastLine(state, 0); }
BENCHMARK(BM_OpenAndEscOnALongLastLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EndOnALongLastLine(benchmark::State& state) { ViewLongLastLine(state, 1); }
BENCHMARK(BM_EndOnALongLastLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_End(benchmark::State& state) {
  View(state, static_cast<size_t>(state.range(0)) * 1000000, fn::Key{0, 0x4F, false}, 1);
}
// End's cost should not grow with the file: 1 MB to 1 GB.
BENCHMARK(BM_End)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
