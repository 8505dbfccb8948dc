// SPDX-License-Identifier: MIT
// The public API's call of FNLDDOC, by name and by a found handle, beside a
// hand-written switch over the same document codes that gives the same
// values, over a stream of codes. Run the cases interleaved
// (bench/interleaved, or --benchmark_enable_random_interleaving with
// repetitions), so that a busy spell weighs on all of them alike. Every call's heap allocations are counted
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
// the code to its answer's text (taken from the library once, before
// timing), or -1 for a code of no answer.
int Switch(const std::string& code) {
  if (code.size() != 2) return -1;
  switch (code[0] << 8 | code[1]) {
    case '1' << 8 | '1':
      return 0;
    case '1' << 8 | '2':
      return 1;
    case '1' << 8 | '3':
      return 2;
    case '1' << 8 | '4':
      return 3;
    case '1' << 8 | '5':
      return 4;
    case '1' << 8 | '6':
      return 5;
    case '1' << 8 | '7':
      return 6;
    case '1' << 8 | '8':
      return 7;
    case '1' << 8 | '9':
      return 8;
    case 'U' << 8 | 'L':
      return 9;
    case '1' << 8 | '0':
      return 10;
    case '0' << 8 | '9':
      return 11;
    default:
      return -1;
  }
}

std::vector<std::string> AnswerTexts() {
  fnlib::Run run;
  std::vector<std::string> texts;
  for (const char* code : kCodes)
    texts.push_back(run.Call("FNLDDOC", {fnlib::Value::Character(code)}).Text());
  return texts;
}

// The floor: the switch, and the same value the call gives, made as a
// caller makes one (Value::Character of the answer's text).
void BM_HandWrittenSwitch(benchmark::State& state) {
  const std::vector<std::string> answers = AnswerTexts();
  const auto stream = Stream();
  size_t i = 0;
  const AllocationCount allocations;
  for (auto _ : state) {
    const fnlib::Value& code = stream[i++ & 4095];
    const int k = Switch(code.Text());
    fnlib::Value v = k < 0 ? code : fnlib::Value::Character(answers[static_cast<size_t>(k)]);
    benchmark::DoNotOptimize(v);
  }
  allocations.Report(state);
}
BENCHMARK(BM_HandWrittenSwitch);

// The switch alone, to the answer's text: no value made (what the value
// itself costs is the difference).
void BM_HandWrittenSwitchToText(benchmark::State& state) {
  const std::vector<std::string> answers = AnswerTexts();
  const auto stream = Stream();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& code = stream[i++ & 4095].Text();
    const int k = Switch(code);
    const char* text = k < 0 ? code.c_str() : answers[static_cast<size_t>(k)].c_str();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_HandWrittenSwitchToText);

}  // namespace
