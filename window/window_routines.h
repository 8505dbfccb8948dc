// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "window/window_mover.h"

namespace fn {

template <>
struct Routines<WindowMover> {
  // clang-format off
  static constexpr RoutineRow<WindowMover> rows[] = {
      {"FNWINDOW", &WindowMover::FNWINDOW,
       {"(top, left, bottom, right, action)", "NIL; S snapshots, L R U D move a cell",
        Answer::Nil(), Reach::Page, Takes::Window}},
      {"FNSCROLL", &WindowMover::FNSCROLL,
       {"(direction, top, bottom, count)", "NIL; U or D, count 0 blanks",
        Answer::Nil(), Reach::Page, Takes::Scroll}},
  };
  // clang-format on
};

}  // namespace fn
