// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "viewer/viewer.h"

namespace fn {

template <>
struct Routines<Viewer> {
  static constexpr RoutineRow<Viewer> rows[] = {
      {"FNVIEW", &Viewer::FNVIEW,
       {"(file)", ".T. when closed by the user, .F. if not shown", Answer::Logical(),
        Reach::Viewer, Takes::Name, /*showsFiles=*/true}},
  };
};

}  // namespace fn
