// SPDX-License-Identifier: MIT
// A program with a host Run that prints before, between and after its
// routines: suspend_tmux.sh checks that every line it printed is on the
// terminal after it ends, and none of the PC's screen.
#include <fnlib/fnlib.h>

#include <cstdio>
#include <fstream>

int main() {
  std::ofstream("NOTE.TXT") << "a line in the viewer\n";
  std::puts("printed before the run");
  fnlib::Options options;
  options.host = true;
  fnlib::Run run(options);
  run.Say(0, 0, "ON THE PC SCREEN");  // the terminal is taken here
  {
    fnlib::Run::Suspended pause(run);
    std::puts("printed while suspended");
  }
  run.Call("FNVIEW", "NOTE.TXT");  // waits for Esc
  run.Suspend();
  std::puts("printed after the viewer");
  run.Resume();
  run.Say(1, 0, "AGAIN ON THE PC SCREEN");
  return 0;
}
