// SPDX-License-Identifier: MIT
// FNVIEW on the modelled PC, as time per action: drawing one page (Ctrl+C
// redraws), PgDn through a 100 MB report, End on 1 MB to 1 GB, and End on a
// last line of 100 MiB and in a whole fnrun on 1 GiB of zeros beside their floors.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// Files whose last line runs on for 100 MiB without a line feed: after 500
// report lines, and alone (the first page then reaches it). End on each
// beside opening the same file and leaving with Esc, and beside the floor:
// the same file searched back from its end for the last line feed in 1 MiB
// reads with memrchr.
constexpr size_t kLongLine = size_t{100} << 20;

std::string LongLastLine(bool alone) {
  const char* name = alone ? "ONELINE.TXT" : "LASTLONG.TXT";
  const std::filesystem::path path = Reports::Get().Root() / name;
  if (!std::filesystem::exists(path)) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; !alone && i < 500; ++i)
      std::fputs("Ledger line\tDr\t1234.50\tCr\t0.00 balance\r\n", f);
    const std::string chunk(1 << 20, 'x');
    for (size_t i = 0; i < kLongLine >> 20; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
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

// The floor: the last line feed of the same file, found by reading back
// from the end 1 MiB at a time with memrchr (none in the line alone).
void BM_LastLineFeedByMemrchr(benchmark::State& state) {
  const std::filesystem::path path = Reports::Get().Root() / LongLastLine(state.range(0) != 0);
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    off_t at = ::lseek(fd, 0, SEEK_END);
    off_t found = -1;
    while (at > 0 && found < 0) {
      const auto n = static_cast<size_t>(std::min<off_t>(at, static_cast<off_t>(block.size())));
      at -= static_cast<off_t>(n);
      if (::pread(fd, block.data(), n, at) != static_cast<ssize_t>(n)) break;
      if (const void* lf = memrchr(block.data(), '\n', n))
        found = at + (static_cast<const char*>(lf) - block.data());
    }
    ::close(fd);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LastLineFeedByMemrchr)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole fnrun process pressing End on 1 GiB of zeros, one line without a
// line feed, beside `wc -l` of the same file: both read it from the page
// cache, both start a process.
const std::filesystem::path& Zeros() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path p = Reports::Get().Root() / "ZEROS.TXT";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    const std::vector<char> chunk(1 << 20, 0);
    for (int i = 0; i < 1024; ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

// Runs the command with its output thrown away; its exit status.
int Run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

void BM_FnrunEndOnAGibibyteOfZeros(benchmark::State& state) {
  const std::vector<std::string> command = {FNRUN_PATH, "--root", Zeros().parent_path().string(),
                                            "--keys", "End Esc", "FNVIEW(\"ZEROS.TXT\")"};
  for (auto _ : state)
    if (Run(command) != 0) state.SkipWithError("fnrun failed");
}
BENCHMARK(BM_FnrunEndOnAGibibyteOfZeros)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WcLinesOfAGibibyteOfZeros(benchmark::State& state) {
  const std::vector<std::string> command = {"wc", "-l", Zeros().string()};
  for (auto _ : state)
    if (Run(command) != 0) state.SkipWithError("wc failed");
}
BENCHMARK(BM_WcLinesOfAGibibyteOfZeros)->Unit(benchmark::kMillisecond)->UseRealTime();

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
