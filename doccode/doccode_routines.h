// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them.
#include "doccode/doccode.h"
#include "frame/routine_row.h"

namespace fn {

template <>
struct Routines<DocCodes> {
  // clang-format off
  static constexpr RoutineRow<DocCodes> rows[] = {
      {"FNDOC", &DocCodes::FNDOC,
       {"(code)", "its voucher type, \"  \" for none", Answer::Text(2, 2)}},
      {"FNRDOC", &DocCodes::FNRDOC,
       {"(type)", "its document code, \"XX\" for none", Answer::Text(2, 2)}},
      {"FNREV", &DocCodes::FNREV,
       {"(code)", "its code for the reverse ordering", Answer::Text(2, 2)}},
      {"FNLDDOC", &DocCodes::FNLDDOC,
       {"(code)", "its code for the ledger ordering", Answer::Text(0, 2)}},
  };
  // clang-format on
};

}  // namespace fn
