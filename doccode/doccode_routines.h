// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "doccode/doccode.h"
#include "frame/routine_row.h"

namespace fn {

template <>
struct Routines<DocCodes> {
  static constexpr RoutineRow<DocCodes> rows[] = {
      {"FNDOC", &DocCodes::FNDOC},
      {"FNRDOC", &DocCodes::FNRDOC},
      {"FNREV", &DocCodes::FNREV},
      {"FNLDDOC", &DocCodes::FNLDDOC},
  };
};

}  // namespace fn
