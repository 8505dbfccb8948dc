// SPDX-License-Identifier: MIT
// FNLDDOC called by name through the frame, beside the bare table lookup,
// over a stream of document codes: the ratio shows what the frame costs.
// Every call's heap allocations are counted (operator new is this program's).
#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "model/model_pc.h"
#include "program/program_run.h"

namespace {

std::vector<std::string> Codes() {
  const char* known[] = {"11", "12", "13", "14", "15", "16", "17", "18", "19", "UL", "10", "09"};
  std::vector<std::string> codes;
  for (int i = 0; i < 4096; ++i) codes.push_back(known[(i * 7) % 12]);
  return codes;
}

std::vector<fn::Value> CodeValues() {
  std::vector<fn::Value> values;
  for (const std::string& c : Codes()) values.push_back(fn::Value::Character(c));
  return values;
}

void BM_FnlddocByName(benchmark::State& state) {
  fn::ModelPc pc;
  fn::ProgramRun run(pc);
  const auto codes = CodeValues();
  size_t i = 0;
  const AllocationCount allocations;
  for (auto _ : state) {
    fn::Value v = run.Call("FNLDDOC", std::span<const fn::Value>(&codes[i++ & 4095], 1));
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_FnlddocByName);

void BM_FnlddocFoundRoutine(benchmark::State& state) {
  fn::ModelPc pc;
  fn::ProgramRun run(pc);
  const fn::Routine& r = *fn::ProgramRun::Table().Find("FNLDDOC");
  const auto codes = CodeValues();
  size_t i = 0;
  const AllocationCount allocations;
  for (auto _ : state) {
    fn::Value v = run.Call(r, std::span<const fn::Value>(&codes[i++ & 4095], 1));
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_FnlddocFoundRoutine);

// The name alone: every routine's name in mixed spellings (as written,
// lower case, first letter capital) and names of no routine, in a shuffled
// stream, a run of 256 an iteration; per_lookup is the figure to read.
void BM_FindName(benchmark::State& state) {
  const fn::RoutineTable& table = fn::ProgramRun::Table();
  std::vector<std::string> spellings;
  for (const auto* routine : table.All()) {
    std::string name = routine->name, lower = name, capital;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    capital = lower;
    capital[0] = name[0];
    spellings.insert(spellings.end(), {name, lower, capital, name + "X", "X" + lower});
  }
  std::vector<std::string> names;
  std::mt19937 rnd(7);
  for (int i = 0; i < 4096; ++i) names.push_back(spellings[rnd() % spellings.size()]);
  constexpr size_t kRun = 256;
  size_t i = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < kRun; ++k) benchmark::DoNotOptimize(table.Find(names[(i + k) & 4095]));
    i += kRun;
  }
  state.counters["per_lookup"] =
      benchmark::Counter(static_cast<double>(kRun), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindName);

// The lookup alone: a run of 256 codes an iteration, so that the loop of
// the benchmark itself is a small part of the time; per_lookup is the
// figure to read.
void BM_BareLookup(benchmark::State& state) {
  const auto codes = Codes();
  std::vector<const char*> texts;
  for (const std::string& c : codes) texts.push_back(c.c_str());
  constexpr size_t kRun = 256;
  char out[3];
  size_t i = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < kRun; ++k) {
      fn::DocCodes::LdDoc(texts[(i + k) & 4095], out);
      benchmark::DoNotOptimize(out);
    }
    i += kRun;
  }
  state.counters["per_lookup"] =
      benchmark::Counter(static_cast<double>(kRun), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLookup);

}  // namespace
