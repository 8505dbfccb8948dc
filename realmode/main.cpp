// SPDX-License-Identifier: MIT
// FNRUN.COM: runs a statement file on the PC it is started on.
//   FNRUN FILE
#include "realmode/dos_routines.h"
#include "realmode/real_pc.h"
#include "realmode/script.h"

extern "C" int fn_dos_main() {
  using namespace fn::dos;
  char path[128];
  CommandTail(path, sizeof path);
  if (path[0] == '\0') {
    static const char kUsage[] = "usage: FNRUN FILE   (runs the statements of FILE)\r\n";
    WriteHandle(2, kUsage, sizeof kUsage - 1);
    return kBadInput;
  }
  // Mode 3 blanks the page, as the modelled PC starts.
  ThePc().SetVideoMode(3);
  return RunScript(path);
}
