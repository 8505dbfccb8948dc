// SPDX-License-Identifier: MIT
#pragma once
// Moving a window on the text screen one cell at a time over a snapshot of
// the background (FNWINDOW), and scrolling a band of rows (FNSCROLL).
//
// FNWINDOW(top, left, bottom, right, action):
//   "S"  copies the whole 80 x 25 page into the snapshot;
//   "L", "R", "U", "D" shift the rectangle's cells one cell that way and
//        refill the strip it leaves from the snapshot's cells at the same
//        places. The caller adjusts the corners after each move.
// A move is made only when the rectangle lies inside the page (top <= bottom
// <= 24, left <= right <= 79) and the window stays inside it after the move
// (left >= 1 for "L", right <= 78 for "R", top >= 1 for "U", bottom <= 23
// for "D"); any other call leaves the screen and the snapshot untouched.
//
// FNSCROLL(direction, top, bottom, count): "U" or "D" scrolls rows top to
// bottom, columns 2 to 78, by count lines through the BIOS, blanking with
// attribute 07h; a count of 0 blanks the band.
//
// Coordinates and counts are used as their low eight bits; a letter is the
// first character of a text parameter, compared exactly, and a missing or
// non-text letter does nothing. Both routines answer NIL.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"
#include "platform/platform.h"

namespace fn {

class WindowMover {
 public:
  static constexpr int kColumns = kTextColumns;
  static constexpr int kRows = kTextRows;
  static constexpr int kCellBytes = fn::kCellBytes;
  static constexpr int kRowBytes = fn::kRowBytes;
  static constexpr int kSnapshotSize = kPageBytes;  // the whole page
  static constexpr uint8_t kSnapshotFill = 0x3F;    // "?" in attribute 3Fh

  explicit WindowMover(Platform& pc);

  void FNWINDOW(RunTime& rt);
  void FNSCROLL(RunTime& rt);

  // The snapshot as it stands, cell (row, column) at row * 160 + column * 2.
  const uint8_t* Snapshot() const { return snapshot_; }

 private:
  struct Rect {
    uint8_t top, left, bottom, right;
  };

  uint16_t PageSegment();
  void TakeSnapshot(uint16_t page);
  void MoveLeft(uint16_t page, const Rect& r);
  void MoveRight(uint16_t page, const Rect& r);
  void MoveUp(uint16_t page, const Rect& r);
  void MoveDown(uint16_t page, const Rect& r);
  // The rectangle's rows, to the row and column given.
  void Shift(uint16_t page, const Rect& r, int toRow, int toColumn);
  // Cells of rows from the snapshot's cells at the same places.
  void Refill(uint16_t page, int row, int column, int rows, int cells);

  Platform& pc_;
  uint8_t snapshot_[kSnapshotSize];
};

}  // namespace fn
