// SPDX-License-Identifier: MIT
#include "host/console_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <curses.h>
#include <term.h>

#include "host/terminfo_posix.h"

namespace fn::host {
namespace {

// Runs body in a child whose standard input and output are a new pseudo
// terminal, with TERM set; gives the child's exit status (a leak that the
// leak checker finds at its exit makes it fail) and what it wrote.
struct ChildRun {
  int status;
  std::string output;
};

// Once the child's output holds the marker, the reply is typed to it a
// little later.
template <typename Body>
ChildRun OnPseudoTerminal(const char* term, Body body, const char* marker = nullptr,
                          const char* reply = nullptr) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    setenv("TERM", term, 1);
    std::exit(body());
  }
  ChildRun run{-1, {}};
  if (pid < 0) return run;
  char buf[256];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has gone
    run.output.append(buf, static_cast<size_t>(n));
    if (marker != nullptr && run.output.find(marker) != std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      const ssize_t typed = write(master, reply, std::strlen(reply));
      (void)typed;
      marker = nullptr;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(Terminal, ABadTermIsRefusedWithItsNameAndNothingKept) {
  const ChildRun run = OnPseudoTerminal("nonexistent-term", [] {
    ModelPc pc;
    TerminalConsole terminal;
    try {
      terminal.Show(pc);
    } catch (const TerminalError& e) {
      std::fputs(e.what(), stderr);
      return terminal.Active() ? 2 : 0;
    }
    return 3;
  });
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("cannot use this terminal (TERM=nonexistent-term)"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

// Once a routine has worked for a moment without waiting for a key, Ctrl+C
// interrupts the program: the terminal is given back and the program ends
// by SIGINT. (While it waits for a key, Ctrl+C is that key.)
TEST(Terminal, CtrlCInterruptsARoutineAtWork) {
  const ChildRun run = OnPseudoTerminal(
      "xterm",
      [] {
        ModelPc pc;
        pc.Say(0, 0, "working");
        TerminalConsole terminal;
        terminal.Show(pc);
        std::fputs("BUSY", stderr);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
      },
      "BUSY", "\x03");
  EXPECT_EQ(run.status, 128 + SIGINT) << run.output;
  EXPECT_NE(run.output.find("\x1b[?1049l"), std::string::npos);  // the alternate screen left
}

// vt100's strings carry padding ("$<5>"): tputs turns it into nothing or
// pad characters, never into text on the screen.
TEST(Terminfo, PaddingIsNeverSentAsText) {
  const int devnull = open("/dev/null", O_WRONLY);
  int found = 0;
  ASSERT_EQ(setupterm("vt100", devnull, &found), OK);
  const TermStrings t = TerminfoStrings();
  EXPECT_EQ(t.move(0, 0), "\x1b[1;1H");
  EXPECT_EQ(t.move(4, 9), "\x1b[5;10H");
  for (const std::string& s : {t.normal, t.bold, t.underline, t.reverse})
    EXPECT_EQ(s.find("$<"), std::string::npos) << s;
  EXPECT_EQ(t.normal, "\x1b[m\x0f");
  del_curterm(cur_term);
  set_curterm(nullptr);
  close(devnull);
}

}  // namespace
}  // namespace fn::host
