// SPDX-License-Identifier: MIT
#pragma once
// The user's console on POSIX, a terminal: ncurses reads the keys, and the writer sends only
// what changed from one image to the next. It is taken over at the first Show
// (alternate screen, keys one at a time, Ctrl+C a key and not a signal) and
// always given back, at Restore, on destruction, and on every signal whose
// default ends the program (kEndingSignals, and the faults SIGSEGV, SIGABRT
// and SIGBUS), which then ends it as it would have. SIGALRM is the
// terminal's own timer while it is taken over; one sent by a process ends
// the program all the same.
#include <signal.h>

#include <optional>
#include <string>

#include "host/compose.h"
#include "host/console.h"
#include "host/term_writer.h"

struct screen;

namespace fn::host {

// The signals whose default action ends the process and that a program
// may be sent while it runs: the folder fnrun keeps and the terminal are
// cleaned up on each.
inline constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGXFSZ,
                                         SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

// True when a process sent the signal (kill, raise, sigqueue), false when
// the kernel did (a timer, a fault, a closed pipe).
bool SentByAProcess(const siginfo_t* info);

// Whether the program handles the signal itself (a handler of its own, not
// the default, not ignored, not one of fnlib's): such a signal does not end
// it, so it is left to the program. SIGTERM, SIGHUP, SIGINT and SIGQUIT are
// never the program's here: the terminal is given back on them whatever.
bool ProgramHandles(int sig, const struct sigaction& now);
// Counts a cleanup handler of fnlib's own (fnrun's folder) as fnlib's.
void CountAsOwnHandler(void (*handler)(int, siginfo_t*, void*));

class TerminalConsole : public Console {
 public:
  TerminalConsole() = default;
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool Active() const override { return screen_ != nullptr; }
  void Show(ModelPc& pc) override;
  Key WaitKey(ModelPc& pc) override;
  void Bell() override;
  bool OffersMouse() override;
  void Restore() override;

 private:
  void Start();
  void Send(const std::string& bytes);
  void Busy(bool busy);

  struct screen* screen_ = nullptr;
  // The cells on the screen are written by the writer, not by ncurses.
  std::optional<TermWriter> writer_;
  int extraKeyBase_ = 0;
  std::string clearAtLeave_;  // the terminal's clear, where it has no alternate screen
};

}  // namespace fn::host
