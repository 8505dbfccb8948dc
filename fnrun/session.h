// SPDX-License-Identifier: MIT
#pragma once
// One run of fnrun: the PC, the program run on it, and where results go.
// While the terminal is taken over, results wait and are printed once it is
// given back, so that they never land in the middle of the screen.
#include <ostream>
#include <string>

#include "host/host_pc.h"
#include "platform/error.h"
#include "program/program_run.h"

namespace fn::fnrun {

// A routine that a command needs is not in the table.
class NotBuiltIn : public Error {
 public:
  explicit NotBuiltIn(const std::string& name) : Error("routine " + name + " is not built in") {}
};

struct Session {
  host::HostPc& pc;
  ProgramRun& run;
  std::ostream& out;
  std::string held;

  void Print(const std::string& text) {
    if (pc.TerminalInUse()) {
      held += text;
    } else {
      out << text;
    }
  }
  // Gives the terminal back and prints what waited.
  void Release() {
    if (pc.GetConsole() != nullptr) pc.GetConsole()->Restore();
    out << held;
    held.clear();
    out.flush();
  }
  // Calls a routine by name; a command's routines are checked beforehand.
  Value Call(const char* name, std::vector<Value> args) {
    const Routine* r = ProgramRun::Table().Find(name);
    if (r == nullptr) throw NotBuiltIn(name);
    return run.Call(*r, std::move(args));
  }
};

}  // namespace fn::fnrun
