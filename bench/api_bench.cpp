// SPDX-License-Identifier: MIT
// The public API's call of FNLDDOC, by name and by a found handle, beside a
// hand-written switch over the same document codes that gives the same
// values, over a stream of codes. Every call's heap allocations are counted
// (operator new is this program's, and the library's calls come here too).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "fnlib/fnlib.h"

namespace {

const char* const kCodes[] = {"11", "12", "13", "14", "15", "16",
                              "17", "18", "19", "UL", "10", "09"};
constexpr int kKinds = 12;

// The parameter of each call, in a stream that defeats prediction a little.
std::vector<fnlib::Value> Stream() {
  std::vector<fnlib::Value> values;
  for (int i = 0; i < 4096; ++i)
    values.push_back(fnlib::Value::Character(kCodes[(i * 7) % kKinds]));
  return values;
}

void BM_PublicCallByName(benchmark::State& state) {
  fnlib::Run run;
  const auto stream = Stream();
  size_t i = 0;
  run.Call("FNLDDOC", {stream[0]});
  const AllocationCount allocations;
  for (auto _ : state) {
    fnlib::Value v = run.Call("FNLDDOC", std::span<const fnlib::Value>(&stream[i++ & 4095], 1));
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_PublicCallByName);

void BM_PublicCallByHandle(benchmark::State& state) {
  fnlib::Run run;
  const fnlib::Routine fnlddoc = fnlib::Run::Find("FNLDDOC");
  const auto stream = Stream();
  size_t i = 0;
  run.Call(fnlddoc, {stream[0]});
  const AllocationCount allocations;
  for (auto _ : state) {
    fnlib::Value v = run.Call(fnlddoc, std::span<const fnlib::Value>(&stream[i++ & 4095], 1));
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_PublicCallByHandle);

// What a caller would write by hand: a switch over the two characters of
// the code, to the same answer as a value (the answers taken from the
// library once, before timing).
void BM_HandWrittenSwitch(benchmark::State& state) {
  fnlib::Run run;
  std::vector<fnlib::Value> answers;
  for (const char* code : kCodes)
    answers.push_back(run.Call("FNLDDOC", {fnlib::Value::Character(code)}));
  const fnlib::Value nil;
  const auto stream = Stream();
  size_t i = 0;
  const AllocationCount allocations;
  for (auto _ : state) {
    const std::string& code = stream[i++ & 4095].Text();
    int k = -1;
    if (code.size() == 2) {
      switch (code[0] << 8 | code[1]) {
        case '1' << 8 | '1':
          k = 0;
          break;
        case '1' << 8 | '2':
          k = 1;
          break;
        case '1' << 8 | '3':
          k = 2;
          break;
        case '1' << 8 | '4':
          k = 3;
          break;
        case '1' << 8 | '5':
          k = 4;
          break;
        case '1' << 8 | '6':
          k = 5;
          break;
        case '1' << 8 | '7':
          k = 6;
          break;
        case '1' << 8 | '8':
          k = 7;
          break;
        case '1' << 8 | '9':
          k = 8;
          break;
        case 'U' << 8 | 'L':
          k = 9;
          break;
        case '1' << 8 | '0':
          k = 10;
          break;
        case '0' << 8 | '9':
          k = 11;
          break;
        default:
          break;
      }
    }
    fnlib::Value v = k < 0 ? nil : answers[static_cast<size_t>(k)];
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_HandWrittenSwitch);

}  // namespace
