// SPDX-License-Identifier: MIT
// The files fnrun makes: its private folder (the demo's report, standard
// input for view -), removed on every exit, signals included; and the
// outputs the user names, never written through a planted link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/tests/fake_console.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadFile(p); }

int Entries(const fs::path& dir) {
  int n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

// TMPDIR for the length of a test.
class TmpDir {
 public:
  explicit TmpDir(const fs::path& p) {
    const char* old = std::getenv("TMPDIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("TMPDIR", p.c_str(), 1);
  }
  ~TmpDir() {
    if (had_) {
      ::setenv("TMPDIR", old_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  bool had_;
  std::string old_;
};

TEST(OwnFiles, NoOutputIsWrittenThroughAPlantedLink) {
  test::TempDir t;
  t.Write("victim.txt", "keep me\n");
  const fs::path victim = t.Path() / "victim.txt";
  fs::create_directory(t.Path() / "shared");
  fs::create_symlink(victim, t.Path() / "shared" / "out");
  fs::create_symlink(victim, t.Path() / "shared" / "shot-001.png");
  const std::string link = (t.Path() / "shared" / "out").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--dump", link, "DOSVER()"},
      {"--attrs", link, "DOSVER()"},
      {"--tones", link, "SOUND(440,5)"},
      {"--wav", link, "SOUND(440,5)"},
      {"--png", link, "DOSVER()"},
      {"--trace", link, "DOSVER()"},
      {"--shots", (t.Path() / "shared").string(), "--keys", "Esc", "GRAPHICS()"},
  };
  for (const auto& args : cases) {
    const Result r = Fnrun(args);
    EXPECT_EQ(r.status, kFailed) << args[0];
    EXPECT_NE(r.err.find("it is a symbolic link"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Read(victim), "keep me\n") << args[0];
  }
  // The same outputs to a plain name are written, replacing what was there.
  t.Write("shared/plain", std::string(100000, 'z'));
  const Result r = Fnrun({"--dump", (t.Path() / "shared" / "plain").string(), "DOSVER()"});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(fs::file_size(t.Path() / "shared" / "plain"), 25u * 81);
  EXPECT_EQ(Fnrun({"--dump", "/dev/null", "DOSVER()"}).status, kOk) << "a device as it is";
}

TEST(OwnFiles, ShotsMakeNoFolders) {
  test::TempDir t;
  const Result r =
      Fnrun({"--shots", (t.Path() / "a" / "b").string(), "--keys", "Esc", "GRAPHICS()"});
  EXPECT_EQ(r.status, kBadInput);
  EXPECT_FALSE(fs::exists(t.Path() / "a"));
  EXPECT_EQ(Fnrun({"--shots", "/dev/full", "--keys", "Esc", "GRAPHICS()"}).status, kBadInput);
}

// Looks at $TMPDIR while the viewer waits for its key.
class Inspector : public host::FakeConsole {
 public:
  explicit Inspector(fs::path tmp) : tmp_(std::move(tmp)) {}
  std::string seen;
  Key WaitKey(ModelPc& pc) override {
    Show(pc);
    for (const auto& e : fs::directory_iterator(tmp_)) {
      const auto st = fs::symlink_status(e.path());
      const auto report = fs::symlink_status(e.path() / "REPORT.TXT");
      seen += e.path().filename().string().substr(0, 6) + " " +
              std::to_string(static_cast<int>(st.permissions()) & 0777) + " " +
              (fs::is_regular_file(report) ? "file" : "not a file") + "\n";
    }
    return Key{0x1B, 0x01, false};
  }

 private:
  fs::path tmp_;
};

TEST(OwnFiles, TheDemoWritesInAPrivateFolderAndRemovesIt) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  TmpDir tmp(t.Path());
  // What the old demo would have reused: a folder for a likely process id,
  // with a link to a victim inside.
  t.Write("victim.txt", "keep me\n");
  fs::create_directory(t.Path() / ("fnrun-demo-" + std::to_string(::getpid())));
  fs::create_symlink(t.Path() / "victim.txt",
                     t.Path() / ("fnrun-demo-" + std::to_string(::getpid())) / "REPORT.TXT");
  Inspector console(t.Path());
  std::ostringstream out, err;
  EXPECT_EQ(Main({}, out, err, &console), kOk) << err.str();
  EXPECT_NE(console.seen.find("fnrun- 448 file\n"), std::string::npos) << console.seen;
  EXPECT_EQ(Read(t.Path() / "victim.txt"), "keep me\n");
  EXPECT_EQ(Entries(t.Path()), 2) << "only what the test made is left";
}

TEST(OwnFiles, HeadlessTheDemoRunsThroughByItself) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  TmpDir tmp(t.Path());
  std::ostringstream out, err;
  EXPECT_EQ(Main({}, out, err, nullptr, "standard output is not a terminal"), kOk);
  EXPECT_NE(out.str().find("REPORT.TXT (the sample report)"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "fnrun: running headless: standard output is not a terminal\n");
  EXPECT_EQ(Entries(t.Path()), 0);
}

// Stands in for the terminal: on taking over it puts in its own handlers,
// which give the terminal back (here: write a mark) and end the run, as
// the real one does; then it waits for a key that never comes.
int gMark = -1;
extern "C" void GiveBack(int sig) {
  ssize_t ignored = ::write(gMark, "restored\n", 9);
  (void)ignored;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

class HangingTerminal : public host::FakeConsole {
 public:
  explicit HangingTerminal(int ready) : ready_(ready) {}
  void Show(ModelPc& pc) override {
    if (!active)
      for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::signal(s, GiveBack);
    FakeConsole::Show(pc);
  }
  Key WaitKey(ModelPc& pc) override {
    Show(pc);
    ssize_t ignored = ::write(ready_, "r", 1);
    (void)ignored;
    for (;;) ::pause();
  }

 private:
  int ready_;
};

TEST(OwnFiles, ASignalRemovesTheFolderAndThenEndsTheRun) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    test::TempDir t;
    int ready[2], mark[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(mark), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::setenv("TMPDIR", t.Path().c_str(), 1);
      gMark = mark[1];
      HangingTerminal terminal(ready[1]);
      std::ostringstream out, err;
      Main({}, out, err, &terminal);
      ::_exit(99);
    }
    ::close(ready[1]);
    ::close(mark[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(Entries(t.Path()), 1) << "the folder while the demo runs";
    ::kill(child, sig);
    int ws = 0;
    ::waitpid(child, &ws, 0);
    char buf[32] = {};
    const ssize_t n = ::read(mark[0], buf, sizeof buf - 1);
    ::close(ready[0]);
    ::close(mark[0]);
    ASSERT_TRUE(WIFSIGNALED(ws)) << sig;
    EXPECT_EQ(WTERMSIG(ws), sig);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "restored\n") << "the terminal's handler ran too";
    EXPECT_EQ(Entries(t.Path()), 0) << "signal " << sig;
  }
}

// Headless, with nothing after the guards: view - waits on a pipe that
// stays open, its folder already made; the signal's default action follows.
TEST(OwnFiles, ASignalWhileStandardInputIsReadRemovesTheFolder) {
  test::TempDir t;
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(input[1]);
    ::dup2(input[0], STDIN_FILENO);
    ::setenv("TMPDIR", t.Path().c_str(), 1);
    std::ostringstream out, err;
    Main({"--keys", "Esc", "view", "-"}, out, err);
    ::_exit(99);
  }
  ::close(input[0]);
  ASSERT_EQ(::write(input[1], "partly\n", 7), 7);
  for (int i = 0; i < 500 && Entries(t.Path()) == 0; ++i) ::usleep(10000);
  EXPECT_EQ(Entries(t.Path()), 1);
  ::kill(child, SIGHUP);
  int ws = 0;
  ::waitpid(child, &ws, 0);
  ::close(input[1]);
  ASSERT_TRUE(WIFSIGNALED(ws));
  EXPECT_EQ(WTERMSIG(ws), SIGHUP);
  EXPECT_EQ(Entries(t.Path()), 0);
}

// An output many times the size of the file's buffer reaches the file
// whole, byte for byte what standard output gets.
TEST(OwnFiles, AnOutputLargerThanItsBufferIsWrittenWhole) {
  test::TempDir t;
  const std::vector<std::string> manyTones(1500, "SOUND(440,1)");
  const struct {
    const char* option;
    std::vector<std::string> statements;
  } cases[] = {
      {"--wav", {"SOUND(440,400)", "SOUND(880,300)"}},
      {"--tones", manyTones},
  };
  for (const auto& c : cases) {
    const fs::path file = t.Path() / "out";
    std::vector<std::string> toFile = {c.option, file.string()}, toOut = {c.option, "-"};
    toFile.insert(toFile.end(), c.statements.begin(), c.statements.end());
    toOut.insert(toOut.end(), c.statements.begin(), c.statements.end());
    const Result written = Fnrun(toFile), printed = Fnrun(toOut);
    ASSERT_EQ(written.status, kOk) << written.err;
    ASSERT_EQ(printed.status, kOk) << printed.err;
    std::string results;
    for (size_t i = 0; i < c.statements.size(); ++i) results += "NIL\n";
    ASSERT_EQ(printed.out.rfind(results, 0), 0u) << c.option;
    const std::string want = printed.out.substr(results.size());
    EXPECT_GT(want.size(), 3u * 16384) << c.option;
    const std::string got = Read(file);
    EXPECT_EQ(got.size(), want.size()) << c.option;
    EXPECT_TRUE(got == want) << c.option << ": the file differs from standard output";
  }
}

extern "C" void Interrupted(int) {}

// A signal that interrupts the read of standard input (a terminal resized,
// a timer) is no end of it: the text after it is viewed too.
TEST(OwnFiles, StandardInputIsReadOnAfterAnInterruptedRead) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(input[1]);
    ::dup2(input[0], STDIN_FILENO);
    struct sigaction sa = {};
    sa.sa_handler = Interrupted;  // no SA_RESTART: a blocked read gives EINTR
    ::sigaction(SIGUSR1, &sa, nullptr);
    std::ostringstream out, err;
    const int status = Main({"--keys", "Esc", "--dump", "-", "view", "-"}, out, err);
    const bool both = out.str().find("before the signal") != std::string::npos &&
                      out.str().find("after the signal") != std::string::npos;
    ::_exit(status == kOk && both ? 0 : err.str().empty() ? 2 : 3);
  }
  ::close(input[0]);
  ASSERT_EQ(::write(input[1], "before the signal\n", 18), 18);
  // The child reads the first line, then waits on the pipe: each signal
  // then interrupts its read.
  for (int i = 0; i < 20; ++i) {
    ::usleep(10000);
    ::kill(child, SIGUSR1);
  }
  // A child that has given up reads no more: no SIGPIPE for the test.
  const auto pipeWas = ::signal(SIGPIPE, SIG_IGN);
  const ssize_t after = ::write(input[1], "after the signal\n", 17);
  ::signal(SIGPIPE, pipeWas);
  ::close(input[1]);
  int ws = 0;
  ::waitpid(child, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws));
  EXPECT_EQ(WEXITSTATUS(ws), 0) << "3: an error was reported, 2: the text was cut";
  EXPECT_EQ(after, 17);
}

}  // namespace
}  // namespace fn::fnrun
