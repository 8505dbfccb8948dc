#include "host/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <curses.h>
#include <term.h>

#include "host/terminfo.h"

namespace fn::host {
namespace {

// Runs body in a child whose standard input and output are a new pseudo
// terminal, with TERM set; gives the child's exit status (a leak that the
// leak checker finds at its exit makes it fail) and what it wrote.
struct ChildRun {
  int status;
  std::string output;
};

template <typename Body>
ChildRun OnPseudoTerminal(const char* term, Body body) {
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
    Terminal terminal;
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
