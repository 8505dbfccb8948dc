// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "window/window_mover.h"

namespace fn {

template <>
struct Routines<WindowMover> {
  static constexpr RoutineRow<WindowMover> rows[] = {
      {"FNWINDOW", &WindowMover::FNWINDOW},
      {"FNSCROLL", &WindowMover::FNSCROLL},
  };
};

}  // namespace fn
