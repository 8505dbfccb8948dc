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
      {"FNIL", &ScreenFields::FNIL},
      {"FNDEFGET", &ScreenFields::FNDEFGET},
      {"FNCURCHR", &ScreenFields::FNCURCHR},
      {"FNCSCAN1", &ScreenFields::FNCSCAN1},
      {"FNCSCAN2", &ScreenFields::FNCSCAN2},
  };
  // clang-format on
};

}  // namespace fn
