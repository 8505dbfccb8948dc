// SPDX-License-Identifier: MIT
#include "fnrun/routine_help.h"

#include <cstring>

#include "program/program_run.h"

namespace fn::fnrun {

const std::vector<RoutineHelp>& RoutineHelpTable() {
  // clang-format off
  static const std::vector<RoutineHelp> table = {
      {"FNDOC",    "(code)",        "its voucher type, \"  \" for none", "C"},
      {"FNRDOC",   "(type)",        "its document code, \"XX\" for none", "C"},
      {"FNREV",    "(code)",        "its code for the reverse ordering", "C"},
      {"FNLDDOC",  "(code)",        "its code for the ledger ordering", "C"},
      {"FNIL",     "(row, col)",    "the numeric field's length left of the cell", "NN"},
      {"FNDEFGET", "(row, col)",    "up to six characters left of the cell, to a colon", "NN"},
      {"FNCURCHR", "(row, col)",    "the character in the cell", "NN"},
      {"FNCSCAN1", "()",            "the cursor's first scan line", ""},
      {"FNCSCAN2", "()",            "the cursor's last scan line", ""},
      {"SOUND",    "(pitch, time)", "NIL; sounds the speaker", "NN"},
      {"FNMRESET", "()",            ".T. when a mouse driver answered", ""},
      {"DOSVER",   "()",            "DOS's version: major in the low byte", ""},
      {"CPU",      "()",            "the processor class, 0 to 3", ""},
      {"FNLANNUM", "()",            "the network station number", ""},
      {"FNFILES",  "(handles)",     "0 when the count was set, else DOS's error", "N"},
      {"FNCHDIR",  "(path)",        ".T. when the current directory changed", "C"},
      {"FNMKDIR",  "(path)",        ".T. when the directory was made", "C"},
      {"FNRMDIR",  "(path)",        ".T. when the directory was removed", "C"},
      {"FNVIEW",   "(file)",        ".T. when closed by the user, .F. if not shown", "C"},
      {"FNWINDOW", "(top, left, bottom, right, action)",
                                    "NIL; S snapshots, L R U D move a cell", "NNNNC"},
      {"FNSCROLL", "(direction, top, bottom, count)",
                                    "NIL; U or D, count 0 blanks", "CNNN"},
      {"GRAPHICS", "()",            "NIL; the start-up picture until a key", ""},
  };
  // clang-format on
  return table;
}

std::string RoutineList() {
  std::string s;
  for (const Routine* r : ProgramRun::Table().All()) {
    const RoutineHelp* help = nullptr;
    for (const RoutineHelp& h : RoutineHelpTable())
      if (std::strcmp(h.name, r->name) == 0) help = &h;
    std::string call = std::string("  ") + r->name + (help != nullptr ? help->parameters : "(...)");
    if (call.size() < 24) {
      call.resize(24, ' ');
    } else {
      call += "\n" + std::string(24, ' ');
    }
    s += call + (help != nullptr ? help->answer : "") + '\n';
  }
  return s;
}

}  // namespace fn::fnrun
