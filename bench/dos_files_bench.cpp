// SPDX-License-Identifier: MIT
// The drives' costs. Opens among many host names: spelled in upper case, a
// name is found with one look at its directory; in lower case through the
// directory's folded names, read once. The first open (a new drive, the
// folder read through) beside one plain listing of the folder; opens in a
// folder of 600,000 names; directories made among 50,000 names; relative
// changes of directory at depth beside one open of the host path.
//
// Run interleaved for figures to compare:
//   dos_files_bench --benchmark_enable_random_interleaving=true
//     --benchmark_repetitions=9
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drives/dos_files.h"
#include "platform/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A drive whose root holds `count` empty files, their host names in one
// case, made once for each size and case and kept for the run.
struct Directory {
  fn::test::TempDir dir{"fnlib-bench"};
  std::vector<std::string> dosNames;
};

const Directory& Names(int count, bool lower) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Directory>> made;
  std::unique_ptr<Directory>& d = made[{count, lower}];
  if (d) return *d;
  d = std::make_unique<Directory>();
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, lower ? "f%07d.txt" : "F%07d.TXT", i);
    if (std::FILE* f = std::fopen((d->dir.Path() / name).string().c_str(), "w")) std::fclose(f);
    std::snprintf(name, sizeof name, "F%07d.TXT", i);
    d->dosNames.push_back(name);
  }
  return *d;
}

// One open and close a round, of a different file each time, on a drive
// kept for the run (its folder read once, before the rounds).
void Open(benchmark::State& state, bool lower) {
  const int count = static_cast<int>(state.range(0));
  const Directory& d = Names(count, lower);
  fn::DosFiles dos({{'C', d.dir.Path()}});
  // The first open reads the folder (BM_FirstOpenAmongLowerCaseNames times
  // it); the rounds time the opens after it.
  const fn::DosAnswer first = dos.Open(d.dosNames.front(), 0);
  if (first.ok) dos.Close(static_cast<uint16_t>(first.value));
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
  state.counters["listings"] = static_cast<double>(dos.FolderListings());
  state.SetItemsProcessed(state.iterations());
}

void BM_OpenAmongUpperCaseNames(benchmark::State& state) { Open(state, false); }
void BM_OpenAmongLowerCaseNames(benchmark::State& state) { Open(state, true); }
BENCHMARK(BM_OpenAmongUpperCaseNames)->Arg(1000)->Arg(20000)->Arg(600000);
BENCHMARK(BM_OpenAmongLowerCaseNames)->Arg(1000)->Arg(20000)->Arg(600000);

// The first open of a drive among names in lower case: a new drive each
// round, so the folder is read and its folded names built each time.
void BM_FirstOpenAmongLowerCaseNames(benchmark::State& state) {
  const Directory& d = Names(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    fn::DosFiles dos({{'C', d.dir.Path()}});
    const fn::DosAnswer a = dos.Open(d.dosNames[d.dosNames.size() / 2], 0);
    if (!a.ok) {
      state.SkipWithError("the file did not open");
      break;
    }
    dos.Close(static_cast<uint16_t>(a.value));
  }
}
BENCHMARK(BM_FirstOpenAmongLowerCaseNames)->Arg(20000)->Unit(benchmark::kMillisecond);

// The floor for the first open: the same folder listed once, nothing kept.
void BM_ListFolderOnce(benchmark::State& state) {
  const Directory& d = Names(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    const fn::host_files::Object dir = fn::host_files::OpenDrive(d.dir.Path().string());
    size_t n = 0;
    fn::host_files::List(dir, [&](std::string_view name) { n += name.size(); });
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ListFolderOnce)->Arg(20000)->Unit(benchmark::kMillisecond);

// FNMKDIR among 50,000 names in lower case, a new name each round: the
// folder's folded names follow in place, so it is not read again.
void BM_MakeDirectoryAmongManyNames(benchmark::State& state) {
  const Directory& d = Names(50000, true);
  fn::DosFiles dos({{'C', d.dir.Path()}});
  dos.SetLowerCaseNames(true);
  static int next = 0;
  std::vector<std::string> made;
  for (auto _ : state) {
    const std::string name = "N" + std::to_string(next++ % 10000000);
    if (!dos.MakeDirectory(name).ok) {
      state.SkipWithError("the directory was not made");
      break;
    }
    made.push_back(name);
  }
  state.counters["listings"] = static_cast<double>(dos.FolderListings());
  for (const std::string& n : made) dos.RemoveDirectory(n);
}
BENCHMARK(BM_MakeDirectoryAmongManyNames);

// A drive whose root holds a chain of `depth` directories named "a".
struct Chain {
  fn::test::TempDir dir{"fnlib-bench"};
  fs::path deepest;
};

const Chain& ChainOf(int depth) {
  static std::map<int, std::unique_ptr<Chain>> made;
  std::unique_ptr<Chain>& c = made[depth];
  if (c) return *c;
  c = std::make_unique<Chain>();
  c->deepest = c->dir.Path();
  for (int i = 0; i < depth; ++i) c->deepest /= "a";
  fs::create_directories(c->deepest);
  return *c;
}

// A relative step down into "A" and back up, from depth - 1: the cost of a
// step should not grow with the depth it is taken at.
void BM_RelativeChangeDirectory(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const Chain& c = ChainOf(depth);
  fn::DosFiles dos({{'C', c.dir.Path()}});
  for (int i = 1; i < depth; ++i) dos.ChangeDirectory("A");
  for (auto _ : state) {
    if (!dos.ChangeDirectory("A").ok || !dos.ChangeDirectory("..").ok) {
      state.SkipWithError("the step failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RelativeChangeDirectory)->Arg(1)->Arg(30)->Arg(32);

// An absolute FNCHDIR to depth 32 (the deepest DOS 5's field holds) beside
// one open of the same host path from its root's path.
void BM_ChangeDirectoryToDepth32(benchmark::State& state) {
  const Chain& c = ChainOf(32);
  fn::DosFiles dos({{'C', c.dir.Path()}});
  std::string path;
  for (int i = 0; i < 32; ++i) path += "\\A";
  for (auto _ : state) {
    if (!dos.ChangeDirectory(path).ok) {
      state.SkipWithError("the change failed");
      break;
    }
  }
}
BENCHMARK(BM_ChangeDirectoryToDepth32);

void BM_OpenHostPathAtDepth32(benchmark::State& state) {
  const Chain& c = ChainOf(32);
  const std::string path = c.deepest.string();
  for (auto _ : state) {
    const fn::host_files::Object dir = fn::host_files::OpenDrive(path);
    if (!dir) {
      state.SkipWithError("the open failed");
      break;
    }
  }
}
BENCHMARK(BM_OpenHostPathAtDepth32);

}  // namespace
