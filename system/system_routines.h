// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "system/system_services.h"

namespace fn {

// Binds each routine name to the SystemServices member that runs it, along with its argument text,
// a one-line summary and the kind or range of its answer. DOSVER spans the whole signed 16-bit
// range because the minor version fills the high byte: 3.30 answers 0x1E03, or 7683. FNFILES alone
// also gives a reach and a kind of argument.
template <>
struct Routines<SystemServices> {
  // clang-format off
  static constexpr RoutineRow<SystemServices> rows[] = {
      {"DOSVER", &SystemServices::DOSVER,
       {"()", "DOS's version: major in the low byte", Answer::Number(-32768, 32767)}},
      {"CPU", &SystemServices::CPU,
       {"()", "the processor class, 0 to 3", Answer::Number(0, 3)}},
      {"FNLANNUM", &SystemServices::FNLANNUM,
       {"()", "the network station number", Answer::Number(0, 255)}},
      {"FNFILES", &SystemServices::FNFILES,
       {"(handles)", "0 when the count was set, else DOS's error", Answer::Number(0, 255),
        Reach::Nothing, Takes::Handles}},
      {"FNCHDIR", &SystemServices::FNCHDIR,
       {"(path)", ".T. when the current directory changed", Answer::Logical()}},
      {"FNMKDIR", &SystemServices::FNMKDIR,
       {"(path)", ".T. when the directory was made", Answer::Logical()}},
      {"FNRMDIR", &SystemServices::FNRMDIR,
       {"(path)", ".T. when the directory was removed", Answer::Logical()}},
  };
  // clang-format on
};

}  // namespace fn
