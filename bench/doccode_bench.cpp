// SPDX-License-Identifier: MIT
// FNLDDOC called by name through the frame, beside the bare table lookup,
// over a stream of document codes: the ratio shows what the frame costs.
// Every call's heap allocations are counted (operator new is this program's).
#include <benchmark/benchmark.h>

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

// The name alone: the last routine of the table in lower case.
void BM_FindName(benchmark::State& state) {
  const fn::RoutineTable& table = fn::ProgramRun::Table();
  std::string name = table.All().back()->name;
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (auto _ : state) {
    benchmark::DoNotOptimize(name);
    benchmark::DoNotOptimize(table.Find(name));
  }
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
