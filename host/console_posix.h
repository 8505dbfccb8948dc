// SPDX-License-Identifier: MIT
#pragma once
// The user's console on POSIX, a terminal: ncurses reads the keys, and the writer sends only
// what changed from one image to the next. It is taken over at the first Show
// (alternate screen, keys one at a time, Ctrl+C a key and not a signal) and
// always given back, at Restore, on destruction, and on SIGTERM, SIGHUP,
// SIGINT or Ctrl+\ (SIGQUIT), which then end the program as they would have.
#include <optional>
#include <string>

#include "host/compose.h"
#include "host/console.h"
#include "host/term_writer.h"

struct screen;

namespace fn::host {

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
};

}  // namespace fn::host
