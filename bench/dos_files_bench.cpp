// SPDX-License-Identifier: MIT
// Opening files of a drive among many host names: spelled in upper case, a
// name is found with one look at its directory; in lower case through the
// directory's folded names. Both should cost about the same at any size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drives/dos_files.h"
#include "platform/testing/temp_dir.h"

namespace {

// A drive whose root holds `count` files, their host names in one case,
// made once for each size and case and kept for the run.
struct Directory {
  fn::test::TempDir dir{"fnlib-bench"};
  std::vector<std::string> dosNames;
};

const Directory& Names(int count, bool lower) {
  static std::unique_ptr<Directory> made[2][3];
  const int size = count == 1000 ? 0 : count == 10000 ? 1 : 2;
  std::unique_ptr<Directory>& d = made[lower][size];
  if (d) return *d;
  d = std::make_unique<Directory>();
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, lower ? "f%07d.txt" : "F%07d.TXT", i);
    std::ofstream(d->dir.Path() / name) << "x";
    std::snprintf(name, sizeof name, "F%07d.TXT", i);
    d->dosNames.push_back(name);
  }
  return *d;
}

// One open and close a round, of a different file each time.
void Open(benchmark::State& state, bool lower) {
  const int count = static_cast<int>(state.range(0));
  const Directory& d = Names(count, lower);
  fn::DosFiles dos({{'C', d.dir.Path()}});
  size_t next = 0;
  for (auto _ : state) {
    const fn::DosAnswer a = dos.Open(d.dosNames[next], 0);
    if (!a.ok) {
      state.SkipWithError("a file of the directory did not open");
      break;
    }
    dos.Close(static_cast<uint16_t>(a.value));
    next = (next + 7919) % d.dosNames.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OpenAmongUpperCaseNames(benchmark::State& state) { Open(state, false); }
void BM_OpenAmongLowerCaseNames(benchmark::State& state) { Open(state, true); }
BENCHMARK(BM_OpenAmongUpperCaseNames)->Arg(1000)->Arg(10000)->Arg(20000);
BENCHMARK(BM_OpenAmongLowerCaseNames)->Arg(1000)->Arg(10000)->Arg(20000);

// An open at the end of a path of `depth` directories in lower case: the
// cost a directory should stay the same as the path grows.
void BM_OpenAtDepth(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  fn::test::TempDir dir("fnlib-bench");
  std::filesystem::path host = dir.Path();
  std::string path;
  for (int i = 0; i < depth; ++i) {
    host /= "d";
    path += "D\\";
  }
  std::filesystem::create_directories(host);
  std::ofstream(host / "end.txt") << "x";
  path += "END.TXT";
  fn::DosFiles dos({{'C', dir.Path()}});
  for (auto _ : state) {
    const fn::DosAnswer a = dos.Open(path, 0);
    if (!a.ok) {
      state.SkipWithError("the file did not open");
      break;
    }
    dos.Close(static_cast<uint16_t>(a.value));
  }
  state.counters["per directory"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * depth,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenAtDepth)->Arg(4)->Arg(16)->Arg(32);

}  // namespace
