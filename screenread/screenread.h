// SPDX-License-Identifier: MIT
#pragma once
// Reading back what stands on the text screen: numeric fields and labelled
// fields left of a position, the character at a position, and the cursor
// shape.
//
// The page is read as one run of 2000 cells, 80 to a row, so a column above
// 79 reaches into the following row and the cell left of column 0 is column
// 79 of the row above. Only character bytes are read. A cell outside the
// page (before row 0, column 0 or from row 25, column 0 on) is never read:
// a scan stops there as at a stop character, and the character of such a
// position is the empty text.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"
#include "platform/platform.h"

namespace fn {

class ScreenFields {
 public:
  static constexpr int kColumns = kTextColumns;
  static constexpr int kRows = kTextRows;
  static constexpr int kCells = kPageCells;
  static constexpr int kDefGetWidth = 6;
  static constexpr int kFirstStretch = 16;  // cells FNIL reads first
  static constexpr int kScanStretch = 256;  // and at most at a time, doubling
  static_assert(kFirstStretch <= kScanStretch, "the first stretch fits the buffer");

  explicit ScreenFields(Platform& pc) : pc_(pc) {}

  // (row, column): the count of numeric-field characters (digits, point,
  // blank, comma, minus, plus) immediately left of the position.
  void FNIL(RunTime& rt);
  // (row, column): up to six characters immediately left of the position,
  // right-aligned in six blanks, back to a colon or a code of 127 or more.
  void FNDEFGET(RunTime& rt);
  // (row, column): the character at the position; code 0 gives "".
  void FNCURCHR(RunTime& rt);
  // The first and last scan line of page 0's cursor, as the BIOS keeps them.
  void FNCSCAN1(RunTime& rt);
  void FNCSCAN2(RunTime& rt);

 private:
  // The page of the current video mode; chosen afresh at every call.
  uint16_t PageSegment();
  // Cell number of a position, from the low eight bits of each parameter.
  static int CellOf(uint16_t row, uint16_t column);
  // The character of a cell, or 0 for a cell outside the page.
  uint8_t CharOf(uint16_t segment, int cell);
  static bool InPage(int cell) { return cell >= 0 && cell < kCells; }

  Platform& pc_;
  // Result areas, rewritten whole at every call.
  char defget_[kDefGetWidth + 1] = {};
  char curchr_[2] = {};
};

}  // namespace fn
