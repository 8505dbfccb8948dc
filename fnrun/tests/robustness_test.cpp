// SPDX-License-Identifier: MIT
// fnrun on bad command lines, special files, odd host names and outputs
// that cannot be written: one line and the right exit status every time.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "fnrun/fnrun.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(FnrunRobust, EmptyOrUnusablePathsAreBadInput) {
  test::TempDir t;
  t.Write("R.TXT", "x\n");
  const std::string file = (t.Path() / "R.TXT").string();
  const std::vector<std::vector<std::string>> cases = {
      {"view", ""},
      {"--root", "", "view", file},
      {"--root", "", "DOSVER()"},
      {"--root", (t.Path() / "none").string(), "DOSVER()"},
      {"--root", file, "DOSVER()"},  // a file, not a directory
      {"--drive", "D=", "DOSVER()"},
      {"--drive", "D=" + file, "DOSVER()"},
      {"view", (t.Path() / "missing.txt").string()},
  };
  for (const auto& args : cases) {
    const Result r = Fnrun(args);
    EXPECT_EQ(r.status, kBadInput) << args[0] << " " << args[1];
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The routines through a drive with links out of it and a FIFO in it.
TEST(FnrunRobust, RoutinesAnswerFalseAtTheSandboxEdgeAndTouchNothing) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  t.Write("outside/SECRET.TXT", "secret\n");
  fs::create_directories(t.Path() / "outside" / "VICTIM");
  fs::create_directories(t.Path() / "c");
  fs::create_symlink("../outside", t.Path() / "c" / "LINKDIR");
  ASSERT_EQ(::mkfifo((t.Path() / "c" / "PIPE").c_str(), 0600), 0);
  const Result r =
      Fnrun({"--root", (t.Path() / "c").string(), "--tones", "-", "FNVIEW(\"LINKDIR\\SECRET.TXT\")",
             "FNVIEW(\"PIPE\")", "FNMKDIR(\"LINKDIR\\X\")", "FNRMDIR(\"LINKDIR\\VICTIM\")",
             "FNCHDIR(\"LINKDIR\")", "FNVIEW(\"SECRET.TXT\")"});
  EXPECT_EQ(r.status, kOk) << r.err;
  const std::string beep = "counter=256 hz=4661 iterations=28672\n";
  EXPECT_EQ(r.out, ".F.\n.F.\n.F.\n.F.\n.F.\n.F.\n" + beep + beep + beep);  // one beep each view
  EXPECT_FALSE(fs::exists(t.Path() / "outside" / "X"));
  EXPECT_TRUE(fs::is_directory(t.Path() / "outside" / "VICTIM"));
}

TEST(FnrunRobust, ViewOfWhatIsNotARegularFileSaysWhatItIs) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  const fs::path fifo = t.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sock = t.Path() / "sock";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const struct {
    std::string name;
    const char* is;
  } cases[] = {
      {t.Path().string(), "a directory"},
      {fifo.string(), "a FIFO"},
      {"/dev/zero", "a device"},
      {sock.string(), "a socket"},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun({"--keys", "Esc", "view", c.name});
    EXPECT_EQ(r.status, kBadInput) << c.name;  // as a missing file is
    EXPECT_EQ(r.err, "fnrun: cannot view " + c.name + ": it is " + c.is + "\n");
  }
  ::close(s);
}

TEST(FnrunRobust, ViewTakesAnyHostNameOfARegularFile) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  fs::create_directories(t.Path() / "c");
  // clang-format off
  const std::string names[] = {
      "a\\b.txt", "trail ", "report.txt", "A.B.C", ".hidden", "*?<>|+=;,[]\"",
      std::string(200, 'n') + ".txt", "caf\xC3\xA9 Q1 report.text", "CON.TXT", "nul",
  };
  // clang-format on
  for (const std::string& name : names) {
    for (const fs::path& dir : {t.Path(), t.Path() / "c"}) {  // outside C: and below it
      std::ofstream(dir / name) << "the text of " << name.size() << "\n";
      const Result r = Fnrun({"--root", (t.Path() / "c").string(), "--keys", "Esc", "--dump", "-",
                              "view", (dir / name).string()});
      EXPECT_EQ(r.status, kOk) << name << ": " << r.err;
      EXPECT_NE(r.out.find("the text of " + std::to_string(name.size())), std::string::npos)
          << name;
      fs::remove(dir / name);
    }
  }
  // A name below C: spelled as DOS spells it is viewed by its path; nothing
  // else on C: is touched.
  t.Write("c/LEDGER/MARCH.TXT", "march\n");
  const Result r = Fnrun({"--root", (t.Path() / "c").string(), "--keys", "Esc", "--dump", "-",
                          "view", (t.Path() / "c" / "LEDGER" / "MARCH.TXT").string()});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_NE(r.out.find("march"), std::string::npos);
}

TEST(FnrunRobust, AFailedWriteOfAnyOutputIsOneLineAndStatusOne) {
  test::TempDir t;
  const std::vector<std::vector<std::string>> cases = {
      {"--tones", "/dev/full", "SOUND(440,5)"},
      {"--wav", "/dev/full", "SOUND(440,5)"},
      {"--dump", "/dev/full", "DOSVER()"},
      {"--attrs", "/dev/full", "DOSVER()"},
      {"--png", "/dev/full", "DOSVER()"},
      {"--tones", (t.Path() / "no" / "dir").string(), "SOUND(440,5)"},
      {"--png", (t.Path() / "no" / "dir.png").string(), "DOSVER()"},
  };
  for (const auto& args : cases) {
    const Result r = Fnrun(args);
    EXPECT_EQ(r.status, kFailed) << args[0] << " " << args[1];
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

// The real program, with its standard output on a full device.
TEST(FnrunRobust, AFailedWriteOfStandardOutputIsStatusOne) {
  for (const char* args : {"'FNDOC(\"11\")'", "--dump - 'DOSVER()'", "--tones - 'SOUND(440,5)'"}) {
    const std::string cmd = std::string("'") + FNRUN_PATH + "' " + args + " >/dev/full 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), kFailed) << args;
  }
}

// The real program, as a shell runs it: its status and what it said.
Result Shell(const std::string& command) {
  test::TempDir t;
  const fs::path err = t.Path() / "err";
  const int ws = std::system((command + " >/dev/null 2>'" + err.string() + "'").c_str());
  std::ifstream in(err);
  std::stringstream said;
  said << in.rdbuf();
  return {WIFEXITED(ws) ? WEXITSTATUS(ws) : -1, "", said.str()};
}

// Standard input for --script is read a line at a time and kept to a
// bound: an endless line, or endless short lines, is refused at the line
// that breaks the rule, while it is read.
TEST(FnrunRobust, StandardInputForAScriptIsBoundedAndRefusedByItsLine) {
  const std::string fnrun = std::string("'") + FNRUN_PATH + "'";
  const struct {
    std::string command, said;
  } cases[] = {
      {fnrun + " --script - </dev/zero",
       "fnrun: standard input, line 1: longer than 255 characters\n"},
      // 12 bytes a line: line 1398102 passes the 16 MiB.
      {"yes 'FNDOC(\"11\")' | " + fnrun + " --script -",
       "fnrun: standard input, line 1398102: more than 16 MiB of statements (--script FILE takes "
       "any size)\n"},
  };
  for (const auto& c : cases) {
    const Result r = Shell(c.command);
    EXPECT_EQ(r.status, kBadInput) << c.command;
    EXPECT_EQ(r.err, c.said) << c.command;
  }
  const Result fits = Shell("yes 'FNDOC(\"11\")' | head -n 1398101 | " + fnrun + " --script -");
  EXPECT_EQ(fits.status, kOk) << fits.err;
}

// A device named as a statement file is judged by its name and never
// opened: /dev/tty without a controlling terminal is a device, not a
// reason from opening it.
TEST(FnrunRobust, ADeviceForAScriptIsADevice) {
  const std::string fnrun = std::string("'") + FNRUN_PATH + "'";
  for (const char* device : {"/dev/tty", "/dev/null"}) {
    const Result r = Shell("setsid -w " + fnrun + " --script " + device + " </dev/null");
    EXPECT_EQ(r.status, kBadInput) << device;
    EXPECT_EQ(r.err, std::string("fnrun: cannot read the statement file ") + device +
                         ": it is a device\n");
  }
}

// An output that could not be written is status 1, also when the keys ran
// out (3 otherwise).
TEST(FnrunRobust, AnOutputNotWrittenIsStatusOneWhenTheKeysRanOut) {
  if (ProgramRun::Table().Find("GRAPHICS") == nullptr) GTEST_SKIP() << "GRAPHICS is not built in";
  const Result full = Fnrun({"--attrs", "/dev/full", "picture"});
  EXPECT_EQ(full.status, kFailed);
  EXPECT_NE(full.err.find("fnrun: cannot write /dev/full: no space is left on the device\n"),
            std::string::npos)
      << full.err;
  EXPECT_EQ(Fnrun({"--attrs", "/dev/null", "picture"}).status, kNoMoreKeys);
}

TEST(FnrunRobust, TonesKeepTheirPlaceAfterTheResults) {
  const Result r = Fnrun({"--tones", "-", "SOUND(440,1)", "SOUND(1000,2)", "DOSVER()"});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out,
            "NIL\nNIL\n5\n"
            "counter=4400 hz=271 iterations=2600\n"
            "counter=10020 hz=119 iterations=5200\n");
}

}  // namespace
}  // namespace fn::fnrun
