// FNLDDOC called by name through the frame, beside the bare table lookup,
// over a stream of document codes: the ratio shows what the frame costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/model_pc.h"
#include "program/program_run.h"

namespace {

std::vector<std::string> Codes() {
  const char* known[] = {"11", "12", "13", "14", "15", "16", "17", "18", "19", "UL", "10", "09"};
  std::vector<std::string> codes;
  for (int i = 0; i < 4096; ++i) codes.push_back(known[(i * 7) % 12]);
  return codes;
}

void BM_FnlddocByName(benchmark::State& state) {
  fn::ModelPc pc;
  fn::ProgramRun run(pc);
  const auto codes = Codes();
  size_t i = 0;
  for (auto _ : state) {
    fn::Value v = run.Call("FNLDDOC", {fn::Value::Character(codes[i++ & 4095])});
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_FnlddocByName);

void BM_FnlddocFoundRoutine(benchmark::State& state) {
  fn::ModelPc pc;
  fn::ProgramRun run(pc);
  const fn::Routine& r = *fn::ProgramRun::Table().Find("FNLDDOC");
  const auto codes = Codes();
  size_t i = 0;
  for (auto _ : state) {
    fn::Value v = run.Call(r, {fn::Value::Character(codes[i++ & 4095])});
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_FnlddocFoundRoutine);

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
