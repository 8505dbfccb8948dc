// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "screenread/screenread.h"

namespace fn {

template <>
struct Routines<ScreenFields> {
  // clang-format off
  static constexpr RoutineRow<ScreenFields> rows[] = {
      {"FNIL", &ScreenFields::FNIL,
       {"(row, col)", "the numeric field's length left of the cell",
        Answer::Number(0, kPageCells), Reach::PageCharacters, Takes::Position}},
      {"FNDEFGET", &ScreenFields::FNDEFGET,
       {"(row, col)", "up to six characters left of the cell, to a colon",
        Answer::Text(0, 6), Reach::PageCharacters, Takes::Position}},
      {"FNCURCHR", &ScreenFields::FNCURCHR,
       {"(row, col)", "the character in the cell",
        Answer::Text(0, 1), Reach::PageCharacters, Takes::Position}},
      {"FNCSCAN1", &ScreenFields::FNCSCAN1,
       {"()", "the cursor's first scan line", Answer::Number(0, 255)}},
      {"FNCSCAN2", &ScreenFields::FNCSCAN2,
       {"()", "the cursor's last scan line", Answer::Number(0, 255)}},
  };
  // clang-format on
};

}  // namespace fn
