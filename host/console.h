// SPDX-License-Identifier: MIT
#pragma once
// Where the host PC shows its display and reads its keys: the user's
// console, or in tests a stand-in. Each host has its own console behind
// this interface: the terminal (console_posix.h) and the Windows console
// (console_windows.h); the build links the one of the host it is for.
#include <memory>

#include "platform/error.h"
#include "model/model_pc.h"

namespace fn::host {

// The terminal cannot be used or went away (closed, hung up).
class TerminalError : public Error {
 public:
  using Error::Error;
};

class Console {
 public:
  virtual ~Console() = default;
  // True from the first Show until Restore: the terminal is taken over.
  virtual bool Active() const = 0;
  // Takes the terminal over if it is not yet, and shows the PC's display.
  virtual void Show(ModelPc& pc) = 0;
  // Shows the display and waits for one key, showing it again on a resize.
  virtual Key WaitKey(ModelPc& pc) = 0;
  virtual void Bell() = 0;
  // Whether the terminal can report the mouse.
  virtual bool OffersMouse() = 0;
  // Gives the terminal back as it was found; harmless when not taken over.
  virtual void Restore() = 0;
};

// Whether standard input and standard output are the user's console: a
// terminal, on Windows a console (which NUL, a file or a pipe is not).
struct StandardStreams {
  bool input = false;
  bool output = false;
};
StandardStreams StandardStreamsOnConsole();

// The console of the user running the program, not taken over until its
// first Show: the terminal on POSIX, the console on Windows.
std::unique_ptr<Console> MakeUserConsole();

}  // namespace fn::host
