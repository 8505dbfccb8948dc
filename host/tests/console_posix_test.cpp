// SPDX-License-Identifier: MIT
#include "host/console_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <termios.h>

#include <curses.h>
#include <term.h>

#include "host/terminfo_posix.h"
#include "platform/testing/tmux.h"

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

// A conversation with the child: once its output holds each step's marker
// (after the last one's), the step's signals are sent and its reply typed.
struct Step {
  const char* marker;
  std::string reply;
  int signals = 0;  // SIGUSR1s sent first, a few milliseconds apart
};

template <typename Body>
ChildRun Converse(const char* term, Body body, std::vector<Step> steps) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    setenv("TERM", term, 1);
    std::exit(body());
  }
  ChildRun run{-1, {}};
  if (pid < 0) return run;
  size_t next = 0, from = 0;
  char buf[256];
  for (;;) {
    // A child that waits for more than it was given is ended.
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10000) == 0) {
      kill(pid, SIGKILL);
      run.output += "(the child hung)";
      break;
    }
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    run.output.append(buf, static_cast<size_t>(n));
    while (next < steps.size()) {
      const size_t at = run.output.find(steps[next].marker, from);
      if (at == std::string::npos) break;
      from = at + std::strlen(steps[next].marker);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      for (int i = 0; i < steps[next].signals; ++i) {
        kill(pid, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
      const ssize_t typed = write(master, steps[next].reply.data(), steps[next].reply.size());
      (void)typed;
      ++next;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Each key as the terminal sends it and as the BIOS would give it, written
// after the terminal was given back: "AA:SS" and S for Shift.
std::string KeysRead(TerminalConsole& terminal, ModelPc& pc, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) {
    const Key k = terminal.WaitKey(pc);
    char one[16];
    std::snprintf(one, sizeof one, "%02X:%02X%s ", k.ascii, k.scan, k.shift ? "S" : "");
    keys += one;
  }
  return keys;
}

TEST(Terminal, KeysTheTerminalSendsAreThePcsKeys) {
  const ChildRun run = Converse(
      "xterm",
      [] {
        ModelPc pc;
        TerminalConsole terminal;
        terminal.Show(pc);
        std::fputs("READY", stderr);
        const std::string keys = KeysRead(terminal, pc, 4);
        terminal.Restore();
        std::fprintf(stderr, "KEYS %s\n", keys.c_str());
        return 0;
      },
      // xterm's keypad Enter, Shift+F2, Shift+F1 and F2.
      {{"READY", "\033OM\033[1;2Q\033[1;2P\033OQ"}});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("KEYS 0D:1C 00:55S 00:54S 00:3C \r\n"), std::string::npos) << run.output;

  // A keypad Enter that the description names (ncurses's KEY_ENTER).
  test::PrivateTerminfo terminfo;
  ASSERT_TRUE(terminfo.Made()) << "tic is needed for this test";
  const std::string dir = terminfo.Dir();
  const ChildRun own = Converse(
      "fnlib-test",
      [&dir] {
        setenv("TERMINFO", dir.c_str(), 1);
        ModelPc pc;
        TerminalConsole terminal;
        terminal.Show(pc);
        std::fputs("READY", stderr);
        const std::string keys = KeysRead(terminal, pc, 2);
        terminal.Restore();
        std::fprintf(stderr, "KEYS %s\n", keys.c_str());
        return 0;
      },
      {{"READY", "\033OZq"}});
  EXPECT_EQ(own.status, 0) << own.output;
  EXPECT_NE(own.output.find("KEYS 0D:1C 71:10 \r\n"), std::string::npos) << own.output;
}

// After a routine has worked long enough for Ctrl+C to interrupt it, the
// next wait for a key takes Ctrl+C as a key again.
TEST(Terminal, CtrlCIsAKeyAgainOnceARoutineWaits) {
  const ChildRun run = Converse(
      "xterm",
      [] {
        ModelPc pc;
        TerminalConsole terminal;
        terminal.Show(pc);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // at work
        std::fputs("WAITING", stderr);
        const std::string keys = KeysRead(terminal, pc, 1);
        terminal.Restore();
        std::fprintf(stderr, "KEYS %s\n", keys.c_str());
        return 0;
      },
      {{"WAITING", "\x03"}});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("KEYS 03:2E "), std::string::npos) << run.output;
}

// Once the terminal is given back, Ctrl+Z is the program's own again: it
// neither takes the screen back nor sets the terminal's modes.
TEST(Terminal, CtrlZIsGivenBackWithTheTerminal) {
  const ChildRun run = Converse(
      "xterm",
      [] {
        ModelPc pc;
        TerminalConsole terminal;
        terminal.Show(pc);
        terminal.Restore();
        std::fputs("BACK", stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        struct termios modes;
        tcgetattr(STDIN_FILENO, &modes);
        std::fprintf(stderr, "ICANON=%d\n", (modes.c_lflag & ICANON) != 0 ? 1 : 0);
        return 0;
      },
      {{"BACK", "\x1A"}});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string after = run.output.substr(run.output.find("BACK"));
  EXPECT_NE(after.find("ICANON=1"), std::string::npos) << after;
  EXPECT_EQ(after.find("\x1b[?1049h"), std::string::npos) << "the alternate screen again";
}

extern "C" void Noticed(int) {}

// A signal that interrupts a read now and then (a program's own timer) is
// no terminal that has gone: only a long run of empty reads is, and any
// key read ends the run.
TEST(Terminal, InterruptedReadsAreCountedInARowNotInAll) {
  const ChildRun run = Converse(
      "xterm",
      [] {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = Noticed;  // no SA_RESTART: each one interrupts the read
        sigemptyset(&sa.sa_mask);
        sigaction(SIGUSR1, &sa, nullptr);
        ModelPc pc;
        TerminalConsole terminal;
        terminal.Show(pc);
        std::string keys;
        try {
          std::fputs("WAITING", stderr);
          keys = KeysRead(terminal, pc, 1);
        } catch (const TerminalError& e) {
          terminal.Restore();
          std::fprintf(stderr, "ERROR %s\n", e.what());
          return 1;
        }
        terminal.Restore();
        std::fprintf(stderr, "KEYS %s\n", keys.c_str());
        return 0;
      },
      // In one wait: interrupted reads, a key the PC has not (the euro
      // sign), more of them, and so on, then a key.
      {{"WAITING", "\u20ac", 35}, {"", "\u20ac", 35}, {"", "\u20ac", 35}, {"", "a", 35}});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("KEYS 61:1E "), std::string::npos) << run.output;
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
