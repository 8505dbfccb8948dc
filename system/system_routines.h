// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "frame/routine_row.h"
#include "system/system_services.h"

namespace fn {

template <>
struct Routines<SystemServices> {
  // clang-format off
  static constexpr RoutineRow<SystemServices> rows[] = {
      {"DOSVER", &SystemServices::DOSVER},
      {"CPU", &SystemServices::CPU},
      {"FNLANNUM", &SystemServices::FNLANNUM},
      {"FNFILES", &SystemServices::FNFILES},
      {"FNCHDIR", &SystemServices::FNCHDIR},
      {"FNMKDIR", &SystemServices::FNMKDIR},
      {"FNRMDIR", &SystemServices::FNRMDIR},
  };
  // clang-format on
};

}  // namespace fn
