// SPDX-License-Identifier: MIT
// Memory over a long viewing on the host PC, set up as fnrun sets it up
// (headless, tones and the WAV track recorded): End and Home repeated on a
// large report, and many redraws of a page that holds a long line. Each
// benchmark reports the heap's peak above what the machine held before the
// viewing (peak_bytes) and what the viewing left behind (kept_bytes); a
// long viewing must peak where one End does.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "host/host_pc.h"
#include "host/wav.h"
#include "program/program_run.h"

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* Allocate(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const size_t live =
      gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void Free(void* p) {
  if (p == nullptr) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace {

namespace fs = std::filesystem;

constexpr size_t kReportBytes = 16'000'000;  // 200,000 lines of 80 bytes
constexpr size_t kLongLine = 2'000'000;      // one line of 2 MB on the first page

const fn::Key kEnd{0, 0x4F, false};
const fn::Key kHome{0, 0x47, false};
const fn::Key kRedraw{0x03, 0x2E, false};  // Ctrl+C
const fn::Key kEsc{0x1B, 0x01, false};

// The two files under one temporary drive C:, made on first use.
class Files {
 public:
  static Files& Get() {
    static Files files;
    return files;
  }
  const fs::path& Root() const { return root_; }
  ~Files() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

 private:
  Files() : root_(fs::temp_directory_path() / ("fnmem_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(root_);
    std::FILE* f = std::fopen((root_ / "REPORT.TXT").c_str(), "wb");
    std::string line;
    for (size_t written = 0; written < kReportBytes; written += 80) {
      line = "Ledger line " + std::to_string(written / 80);
      line.resize(78, ' ');
      line += "\r\n";
      std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    f = std::fopen((root_ / "LONG.TXT").c_str(), "wb");
    const std::string chunk(4096, 'x');
    for (size_t written = 0; written < kLongLine; written += chunk.size())
      std::fwrite(chunk.data(), 1, chunk.size(), f);
    for (int i = 0; i < 40; ++i) std::fputs("a short line below it\r\n", f);
    std::fclose(f);
  }
  fs::path root_;
};

// What one viewing allocated: its peak above what the machine held before
// it, and what it left behind.
struct Heap {
  size_t peak = 0, kept = 0;
};

// One viewing of `file` with these keys repeated `times`, then Esc, on a
// machine set up as fnrun sets it up; pause and resume bracket the viewing
// for the timer.
template <typename Pause, typename Resume>
Heap View(const fs::path& root, const char* file, const std::vector<fn::Key>& keys, size_t times,
          Pause pause, Resume resume) {
  pause();
  fn::host::HostSettings s;
  s.model.root = root;
  fn::host::HostPc pc(s);
  fn::host::TempSpool tones;
  fn::host::WavRecorder wav;
  pc.onToneEnd = [&](const fn::Tone& t) {
    const std::string line = "counter=" + std::to_string(t.counter) + "\n";
    tones.Write(line.data(), line.size());
  };
  pc.Track().onSpan = [&](const fn::host::ToneSpan& span) { wav.Add(span); };
  fn::ProgramRun run(pc);
  for (size_t i = 0; i < times; ++i)
    for (const fn::Key& k : keys) pc.PushKey(k);
  pc.PushKey(kEsc);
  const size_t before = gLive.load();
  gPeak.store(before);
  resume();
  fn::Value v = run.Call("FNVIEW", {fn::Value::Character(file)});
  benchmark::DoNotOptimize(v);
  Heap heap;
  heap.peak = gPeak.load() - before;
  heap.kept = gLive.load() > before ? gLive.load() - before : 0;
  pause();  // the machine's teardown is not timed either
  return heap;
}

// The files are made, and one viewing run, before the timed loop: what the
// program allocates once for good (on first use) is in neither figure.
void Viewing(benchmark::State& state, const char* file, std::vector<fn::Key> keys, size_t times) {
  const fs::path root = Files::Get().Root();
  View(
      root, file, keys, times, [] {}, [] {});
  Heap heap;
  for (auto _ : state) {
    heap = View(
        root, file, keys, times, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); });
    state.ResumeTiming();
  }
  state.counters["peak_bytes"] = static_cast<double>(heap.peak);
  state.counters["kept_bytes"] = static_cast<double>(heap.kept);
}

void BM_EndHomeOnA16MBReport(benchmark::State& state) {
  // Arg 0 is one End alone, the figure the others must match.
  if (state.range(0) == 0) {
    state.SetLabel("one End");
    Viewing(state, "REPORT.TXT", {kEnd}, 1);
    return;
  }
  Viewing(state, "REPORT.TXT", {kEnd, kHome}, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_EndHomeOnA16MBReport)
    ->Arg(0)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RedrawsOfA2MBLine(benchmark::State& state) {
  Viewing(state, "LONG.TXT", {kRedraw}, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_RedrawsOfA2MBLine)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
