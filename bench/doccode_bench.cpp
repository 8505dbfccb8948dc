// FNLDDOC called by name through the frame, beside the bare table lookup,
// over a stream of document codes: the ratio shows what the frame costs.
// Every call's heap allocations are counted (operator new is this program's).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "platform/model_pc.h"
#include "program/program_run.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

// GCC takes the malloc below for a mismatch with the delete that frees it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// Heap allocations per iteration, over the timed loop.
class AllocationCount {
 public:
  AllocationCount() : start_(gAllocations.load()) {}
  void Report(benchmark::State& state) const {
    const double allocations = static_cast<double>(gAllocations.load() - start_);
    state.counters["allocs_per_call"] =
        benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  }

 private:
  uint64_t start_;
};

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

void BM_BareLookup(benchmark::State& state) {
  const auto codes = Codes();
  char out[3];
  size_t i = 0;
  for (auto _ : state) {
    fn::DocCodes::LdDoc(codes[i++ & 4095].c_str(), out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BareLookup);

}  // namespace
