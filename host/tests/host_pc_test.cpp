// SPDX-License-Identifier: MIT
#include "host/host_pc.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "host/tests/fake_console.h"
#include "program/program_run.h"

namespace fn::host {
namespace {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    root_ = fs::temp_directory_path() /
            ("fnlib_host_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(root_);
  }
  ~TempTree() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Dir(const std::string& rel) {
    fs::create_directories(root_ / rel);
    return root_ / rel;
  }
  void File(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  const fs::path& Root() const { return root_; }

 private:
  static inline int counter_ = 0;
  fs::path root_;
};

std::string ReadAll(Platform& pc, const char* name) {
  DosAnswer h = pc.Open(name, 0);
  if (!h.ok) return "error " + std::to_string(h.value);
  char buf[64];
  DosAnswer n = pc.Read(static_cast<uint16_t>(h.value), buf, sizeof buf);
  pc.Close(static_cast<uint16_t>(h.value));
  return std::string(buf, n.value);
}

// --- DOS on the host's file system ---

TEST(HostDos, PathRulesOnARealTree) {
  TempTree t;
  t.File("c/Reports/March.TXT", "march");
  t.File("c/readme.txt", "root");
  t.File("secret.txt", "outside");
  t.File("d/DATA.TXT", "second drive");
  HostSettings s;
  s.drives = {{'C', t.Root() / "c"}, {'D', t.Root() / "d"}};
  FakeConsole console;
  s.console = &console;
  HostPc pc(s);

  struct Case {
    const char* name;
    std::string want;
  };
  // clang-format off
  const Case opens[] = {
      {"REPORTS\\MARCH.TXT", "march"},       // case-insensitive to the names that exist
      {"c:/reports/march.txt", "march"},
      {"\\..\\..\\README.TXT", "root"},     // .. never climbs above the drive's root
      {"..\\secret.txt", "error 2"},         // so nothing outside it is reached
      {"D:\\data.txt", "second drive"},
      {"E:\\DATA.TXT", "error 15"},          // no such drive
      {"REPORTS\\APRIL.TXT", "error 2"},
      {"NOWHERE\\APRIL.TXT", "error 3"},
  };
  // clang-format on
  for (const auto& c : opens) EXPECT_EQ(ReadAll(pc, c.name), c.want) << c.name;

  EXPECT_TRUE(pc.ChangeDirectory("reports").ok);
  EXPECT_EQ(ReadAll(pc, "march.txt"), "march");
  EXPECT_EQ(ReadAll(pc, "..\\..\\..\\readme.txt"), "root");
  EXPECT_TRUE(pc.ChangeDirectory("\\").ok);

  // New names are made in upper case, as DOS makes them; existing ones refuse.
  EXPECT_TRUE(pc.MakeDirectory("D:\\NewDir").ok);
  EXPECT_TRUE(fs::is_directory(t.Root() / "d" / "NEWDIR"));
  DosAnswer again = pc.MakeDirectory("d:\\newdir");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.value, dos_error::kAccessDenied);
  DosAnswer full = pc.RemoveDirectory("REPORTS");
  EXPECT_FALSE(full.ok);
  EXPECT_TRUE(fs::exists(t.Root() / "c" / "Reports" / "March.TXT"));
  EXPECT_TRUE(pc.RemoveDirectory("D:\\NEWDIR").ok);
  EXPECT_FALSE(fs::exists(t.Root() / "d" / "NEWDIR"));
}

// --- Keys and the display ---

TEST(HostKeys, ComeFromTheConsoleAndShowTheScreenFirst) {
  FakeConsole console;
  console.keys = {Key{0, 0x51, true}, Key{'q', 0x10, false}};
  HostSettings s;
  s.console = &console;
  HostPc pc(s);
  EXPECT_EQ(pc.DosInputNoEcho(), 0x00);  // extended: 0, then the scan code
  EXPECT_EQ(console.shows, 1);
  EXPECT_EQ(pc.ShiftFlags() & 0x03, 0x02);
  EXPECT_EQ(pc.DosInputNoEcho(), 0x51);
  EXPECT_EQ(pc.ReadKey(), 0x1071);
  EXPECT_EQ(pc.ShiftFlags() & 0x03, 0x00);
  EXPECT_EQ(console.shows, 2);
  EXPECT_THROW(pc.ReadKey(), TerminalError);
}

TEST(HostDisplay, TerminalIsTakenOverOnlyOnceSomethingIsDrawn) {
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  HostPc pc(s);
  pc.StatementEnded();  // a statement that only answers
  EXPECT_FALSE(console.Active());
  pc.DosVersion();
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 0);
  pc.WriteByte(0xB800, 160, 'A');
  pc.StatementEnded();
  EXPECT_TRUE(console.Active());
  EXPECT_EQ(console.shows, 1);
  // From now on a statement shows what it wrote or where it left the
  // cursor, even a byte written back as it was; one that did neither shows
  // nothing.
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 1);
  pc.WriteByte(0xB800, 160, 'A');
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 2);
  pc.SetCursor(3, 4);
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 3);
  const uint8_t row[] = {'x', 0x1E, 'y', 0x1E};
  pc.WriteBytes(0xB800, 320, row, sizeof row);  // the bulk forms are seen too
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 4);
  pc.ScrollUp(1, 0x07, 0, 0, 24, 79);
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 5);
  pc.StatementEnded();
  EXPECT_EQ(console.shows, 5);

  FakeConsole other;
  HostSettings m;
  m.console = &other;
  HostPc graphics(m);
  graphics.SetVideoMode(4);  // a mode set draws as well
  graphics.StatementEnded();
  EXPECT_TRUE(other.Active());
}

// --- The speaker ---

// A sound device that keeps the samples it is sent.
class KeptDevice : public AudioDevice {
 public:
  explicit KeptDevice(std::vector<int16_t>* played) : played_(played) {}
  void Write(std::span<const int16_t> samples) override {
    played_->insert(played_->end(), samples.begin(), samples.end());
  }

 private:
  std::vector<int16_t>* played_;
};

void Tone(ModelPc& pc, uint16_t counter, uint32_t iterations) {
  pc.Out(0x43, 0xB6);
  pc.Out(0x42, static_cast<uint8_t>(counter));
  pc.Out(0x42, static_cast<uint8_t>(counter >> 8));
  pc.Out(0x61, pc.In(0x61) | 0x03);
  pc.Spin(iterations);
  pc.Out(0x61, pc.In(0x61) & ~0x03);
}

TEST(HostSpeaker, WithoutASoundDeviceEveryToneRingsTheBell) {
  struct Case {
    bool quiet;
    uint16_t counter;
    int bells;
  };
  const Case cases[] = {
      {false, 0x0100, 1},  // the viewer's beep
      {false, 4400, 1},    // SOUND(440, 10)
      {true, 0x0100, 0},   // --quiet
  };
  for (const auto& c : cases) {
    FakeConsole console;
    HostSettings s;
    s.console = &console;
    s.quiet = c.quiet;
    s.openAudio = [] { return std::unique_ptr<AudioOut>(); };
    HostPc pc(s);
    int spans = 0;
    pc.Track().onSpan = [&](const ToneSpan&) { ++spans; };
    Tone(pc, c.counter, 0x7000);
    pc.Track().Finish();
    EXPECT_EQ(console.bells, c.bells) << c.counter << " quiet " << c.quiet;
    EXPECT_EQ(spans, 1);  // handed on for --wav in every case
  }
}

TEST(HostSpeaker, ASoundDevicePlaysTheToneForItsLength) {
  std::vector<int16_t> played;
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  s.openAudio = [&] { return std::make_unique<AudioOut>(std::make_unique<KeptDevice>(&played)); };
  HostPc pc(s);
  Tone(pc, 4400, 26000);  // SOUND(440, 10): 271.2 Hz for 11.4 ms, sent when it stops
  EXPECT_EQ(played.size(), static_cast<size_t>(26000 / kIterationsPerSecond * kAudioRate));
  // 271.2 Hz at 48 kHz: a period of 177 samples, its first half high.
  ASSERT_GT(played.size(), 180u);
  EXPECT_GT(played[88], 0);
  EXPECT_LT(played[89], 0);
  EXPECT_GT(played[180], 0);
  EXPECT_EQ(console.bells, 0);
}

TEST(HostSpeaker, AToneTakesItsTimeOnTheHost) {
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  s.iterationsPerSecond = 1000;
  s.openAudio = [] { return std::unique_ptr<AudioOut>(); };
  HostPc pc(s);
  std::vector<ToneSpan> spans;
  pc.Track().onSpan = [&](const ToneSpan& span) { spans.push_back(span); };
  const auto start = std::chrono::steady_clock::now();
  Tone(pc, 4400, 100);  // 0.1 s at this speed
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
  pc.Track().Finish();
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_NEAR(spans[0].seconds, 0.1, 1e-12);
}

// --- Handles, mouse, processor ---

// Run in a child process: it lowers the process's own hard limit.
bool HandleCountRule() {
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  HostPc pc(s);
  struct rlimit lim = {256, 256};
  setrlimit(RLIMIT_NOFILE, &lim);
  bool ok = pc.SetHandleCount(100).ok;
  getrlimit(RLIMIT_NOFILE, &lim);
  ok = ok && lim.rlim_cur == 100;
  const DosAnswer refused = pc.SetHandleCount(300);  // above the hard limit
  ok = ok && !refused.ok && refused.value == dos_error::kInsufficientMemory;
  ok = ok && pc.SetHandleCount(15).ok;  // DOS keeps its 20: the limit stays
  getrlimit(RLIMIT_NOFILE, &lim);
  return ok && lim.rlim_cur == 100;
}

TEST(HostHandles, CountBecomesTheProcessLimitOfOpenFiles) {
  EXPECT_EXIT(std::_Exit(HandleCountRule() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(HostMouse, ResetAnswersForTheTerminal) {
  struct Case {
    bool headless, offers, noMouse;
    uint16_t answer;
  };
  // clang-format off
  const Case cases[] = {
      {false, true, false, 0xFFFF}, {false, false, false, 0x0021}, {false, true, true, 0x0021},
      {true, false, false, 0xFFFF},  // headless: the model's driver
  };
  // clang-format on
  for (const auto& c : cases) {
    FakeConsole console;
    console.mouse = c.offers;
    HostSettings s;
    s.console = c.headless ? nullptr : &console;
    s.noMouse = c.noMouse;
    HostPc pc(s);
    EXPECT_EQ(pc.MouseReset(), c.answer) << c.headless << c.offers << c.noMouse;
  }
}

TEST(HostProcessor, FlagTestsAnswerAsAnEightyThreeEightySixOrLater) {
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  HostPc pc(s);
  const uint16_t saved = pc.PushFlags();
  pc.PopFlags(0x0000);
  EXPECT_NE(pc.PushFlags() & 0xF000, 0xF000);  // bits 12 to 15 can be cleared
  const StackPointerTest sp = pc.PushPopStackPointer();
  EXPECT_EQ(sp.pushed, sp.after);  // the stack pointer is pushed as it was
  pc.PopFlags(0xF000);
  EXPECT_NE(pc.PushFlags() & 0xF000, 0x0000);  // and not all of them stay clear
  pc.PopFlags(saved);
  EXPECT_EQ(pc.PushFlags(), saved);

  // A class asked for is the model's, on the host as well.
  HostSettings m;
  m.console = &console;
  m.cpu = CpuClass::k8086;
  m.model.cpu = CpuClass::k8086;
  HostPc old(m);
  old.PopFlags(0x0000);
  EXPECT_EQ(old.PushFlags() & 0xF000, 0xF000);
}

TEST(HostProcessor, CpuRoutineAnswersThree) {
  if (ProgramRun::Table().Find("CPU") == nullptr) GTEST_SKIP() << "CPU is not built in yet";
  FakeConsole console;
  HostSettings s;
  s.console = &console;
  HostPc pc(s);
  ProgramRun run(pc);
  EXPECT_EQ(run.Call("CPU", {}), Value::Integer(3));
}

}  // namespace
}  // namespace fn::host
