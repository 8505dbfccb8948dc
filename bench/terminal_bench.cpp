// SPDX-License-Identifier: MIT
// What a key costs on the terminal side: the display composed into a
// terminal image and the writer's bytes for it, on terminals of 8, 256 and
// direct colours (a PgDn on one should cost what it costs on another), and
// what a statement costs on a terminal beside headless.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/compose.h"
#include "host/console.h"
#include "host/host_pc.h"
#include "host/term_writer.h"
#include "model/model_pc.h"
#include "program/program_run.h"

namespace {

std::string Format(const char* pattern, int a, int b = 0, int c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}

// The strings of an xterm-like terminal with this many colours.
fn::host::TermStrings Xterm(int colours) {
  fn::host::TermStrings t;
  t.colours = colours;
  t.move = [](int r, int c) { return Format("\x1b[%d;%dH", r + 1, c + 1); };
  if (colours >= (1 << 24)) {
    t.foreground = [](int c) {
      return Format("\x1b[38;2;%d;%d;%dm", c >> 16, c >> 8 & 255, c & 255);
    };
    t.background = [](int c) {
      return Format("\x1b[48;2;%d;%d;%dm", c >> 16, c >> 8 & 255, c & 255);
    };
  } else if (colours >= 256) {
    t.foreground = [](int c) { return Format("\x1b[38;5;%dm", c); };
    t.background = [](int c) { return Format("\x1b[48;5;%dm", c); };
  } else {  // as xterm-8color's setaf and setab
    t.foreground = [](int c) { return Format("\x1b[3%dm", c); };
    t.background = [](int c) { return Format("\x1b[4%dm", c); };
  }
  t.normal = "\x1b[m";
  t.bold = "\x1b[1m";
  t.underline = "\x1b[4m";
  t.reverse = "\x1b[7m";
  t.hideCursor = "\x1b[?25l";
  t.showCursor = "\x1b[?12l\x1b[?25h";
  return t;
}

// A report of 60-byte lines, one key per action, each update brought to the
// terminal as fnrun brings it (the writer's Show) and written to /dev/null
// with write(2). The key's read through ncurses and the terminal's own work
// are not in it: bench/versus-less times the whole on a terminal.
void Presses(benchmark::State& state, fn::Key key) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("fnterm_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "R.TXT", std::ios::binary);
    for (int i = 0; i < 200000; ++i)
      f << "Ledger line " << i << "\tDr\t1234.50\tCr\t0.00 balance brought forward\r\n";
  }
  fn::ModelSettings settings;
  settings.root = dir;
  fn::ModelPc pc(settings);
  fn::ProgramRun run(pc);
  fn::host::TermWriter writer(Xterm(static_cast<int>(state.range(0))));
  const int sink = ::open("/dev/null", O_WRONLY);
  size_t bytes = 0, updates = 0;
  pc.onKeyWait = [&] {
    const std::string out = writer.Show(pc, 80, 25);
    bytes += out.size();
    ++updates;
    benchmark::DoNotOptimize(::write(sink, out.data(), out.size()));
  };
  const size_t kPresses = 4000;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < kPresses; ++i) pc.PushKey(key);
    pc.PushKey(fn::Key{0x1B, 0x01, false});
    state.ResumeTiming();
    fn::Value v = run.Call("FNVIEW", {fn::Value::Character("R.TXT")});
    benchmark::DoNotOptimize(v);
  }
  ::close(sink);
  state.counters["per_action"] = benchmark::Counter(
      static_cast<double>(kPresses),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_update"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(updates));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// The same colours from update to update: only characters change.
void BM_TerminalPgDn(benchmark::State& state) { Presses(state, fn::Key{0, 0x51, false}); }
BENCHMARK(BM_TerminalPgDn)->Arg(8)->Arg(256)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

// Shift+PgUp: the window takes the next colour at every press, so every
// update sends colour sequences of the terminal's kind.
void BM_TerminalColourStep(benchmark::State& state) { Presses(state, fn::Key{0, 0x49, true}); }
BENCHMARK(BM_TerminalColourStep)->Arg(8)->Arg(256)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

// A terminal as the host PC sees it, its output going to /dev/null: each
// show brings the composed display and the writer's bytes up to date and
// writes those bytes with write(2), as the terminal writes them to its tty.
class NullTerminal : public fn::host::Console {
 public:
  NullTerminal() : writer_(Xterm(256)), sink_(::open("/dev/null", O_WRONLY)) {}
  ~NullTerminal() override { ::close(sink_); }
  bool Active() const override { return active_; }
  void Show(fn::ModelPc& pc) override {
    active_ = true;
    const std::string out = writer_.Show(pc, 80, 25);
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(sink_, out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes_ += out.size();
  }
  fn::Key WaitKey(fn::ModelPc& pc) override {
    Show(pc);
    return fn::Key{0x1B, 0x01, false};
  }
  void Bell() override {}
  bool OffersMouse() override { return false; }
  void Restore() override { active_ = false; }
  size_t Bytes() const { return bytes_; }

 private:
  fn::host::TermWriter writer_;
  int sink_;
  bool active_ = false;
  size_t bytes_ = 0;
};

// One statement after another on the host PC, each ending as fnrun ends it
// (the display shown if need be): a routine that touches no video
// (FNLDDOC), and one that moves a 20 x 60 window (FNWINDOW) over a page of
// text, on a terminal that has been taken over (argument 1) and headless
// (0). bytes_written is what the terminal wrote a statement.
void Statements(benchmark::State& state, bool window) {
  NullTerminal terminal;
  fn::host::HostSettings settings;
  if (state.range(0) != 0) settings.console = &terminal;
  fn::host::HostPc pc(settings);
  fn::ProgramRun run(pc);
  // A page of text in several colours, so that a move changes the cells it
  // passes over and the terminal has bytes to write.
  for (int row = 0; row < 25; ++row) {
    std::string text(80, ' ');
    for (size_t c = 0; c < text.size(); ++c)
      text[c] = static_cast<char>('A' + (static_cast<size_t>(row) * 7 + c) % 26);
    pc.Say(row, 0, text, static_cast<uint8_t>(0x10 * (row % 7) + 0x07 + (row % 2) * 8));
  }
  pc.StatementEnded();
  const fn::Routine& fnlddoc = *fn::ProgramRun::Table().Find("FNLDDOC");
  const fn::Routine& fnwindow = *fn::ProgramRun::Table().Find("FNWINDOW");
  const std::vector<fn::Value> code = {fn::Value::Character("11")};
  auto corners = [](int left, const char* action) {
    return std::vector<fn::Value>{fn::Value::Integer(2), fn::Value::Integer(left),
                                  fn::Value::Integer(21), fn::Value::Integer(left + 59),
                                  fn::Value::Character(action)};
  };
  const auto save = corners(5, "S"), right = corners(5, "R"), left = corners(6, "L");
  run.Call(fnwindow, save);
  bool there = false;
  for (auto _ : state) {
    if (window) {
      benchmark::DoNotOptimize(run.Call(fnwindow, there ? left : right));
      there = !there;
    } else {
      benchmark::DoNotOptimize(run.Call(fnlddoc, code));
    }
    pc.StatementEnded();
  }
  state.counters["bytes_written"] = benchmark::Counter(static_cast<double>(terminal.Bytes()),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_StatementWithoutVideo(benchmark::State& state) { Statements(state, false); }
BENCHMARK(BM_StatementWithoutVideo)->Arg(0)->Arg(1);

void BM_StatementMovingAWindow(benchmark::State& state) { Statements(state, true); }
BENCHMARK(BM_StatementMovingAWindow)->Arg(0)->Arg(1);

}  // namespace
