// SPDX-License-Identifier: MIT
#include "window/window_mover.h"

namespace fn {

namespace {

constexpr int kLastRow = WindowMover::kRows - 1;
constexpr int kLastColumn = WindowMover::kColumns - 1;

uint16_t CellOffset(int row, int column) {
  return static_cast<uint16_t>(row * WindowMover::kRowBytes + column * WindowMover::kCellBytes);
}

bool InsidePage(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  return top <= bottom && bottom <= kLastRow && left <= right && right <= kLastColumn;
}

}  // namespace

WindowMover::WindowMover(Platform& pc) : pc_(pc) {
  for (int i = 0; i < kSnapshotSize; ++i) snapshot_[i] = kSnapshotFill;
}

uint16_t WindowMover::PageSegment() { return TextSegmentOf(pc_.GetVideoMode()); }

void WindowMover::FNWINDOW(RunTime& rt) {
  const Rect r{static_cast<uint8_t>(rt.ParamInt(1)), static_cast<uint8_t>(rt.ParamInt(2)),
               static_cast<uint8_t>(rt.ParamInt(3)), static_cast<uint8_t>(rt.ParamInt(4))};
  const char* text = rt.ParamString(5);
  const char action = text == nullptr ? '\0' : text[0];
  const uint16_t page = PageSegment();

  // A move never carries any cell over an edge of the page, so it reads and
  // writes only page cells and snapshot cells at the same places.
  const bool inside = InsidePage(r.top, r.left, r.bottom, r.right);
  switch (action) {
    case 'S':
      TakeSnapshot(page);
      break;
    case 'L':
      if (inside && r.left >= 1) MoveLeft(page, r);
      break;
    case 'R':
      if (inside && r.right <= kLastColumn - 1) MoveRight(page, r);
      break;
    case 'U':
      if (inside && r.top >= 1) MoveUp(page, r);
      break;
    case 'D':
      if (inside && r.bottom <= kLastRow - 1) MoveDown(page, r);
      break;
    default:
      break;
  }
  rt.ReturnNil();
}

void WindowMover::TakeSnapshot(uint16_t page) { pc_.ReadBytes(page, 0, snapshot_, kSnapshotSize); }

// Each move shifts the rectangle's rows in one block move (a row at a time,
// in the order that reads every row before it is overwritten), then
// refills the strip the window left from the snapshot's cells at the same
// places in one block write.

void WindowMover::MoveRight(uint16_t page, const Rect& r) {
  Shift(page, r, r.top, r.left + 1);
  Refill(page, r.top, r.left, r.bottom - r.top + 1, 1);
}

void WindowMover::MoveLeft(uint16_t page, const Rect& r) {
  Shift(page, r, r.top, r.left - 1);
  Refill(page, r.top, r.right, r.bottom - r.top + 1, 1);
}

void WindowMover::MoveUp(uint16_t page, const Rect& r) {
  Shift(page, r, r.top - 1, r.left);
  Refill(page, r.bottom, r.left, 1, r.right - r.left + 1);
}

void WindowMover::MoveDown(uint16_t page, const Rect& r) {
  Shift(page, r, r.top + 1, r.left);
  Refill(page, r.top, r.left, 1, r.right - r.left + 1);
}

void WindowMover::Shift(uint16_t page, const Rect& r, int toRow, int toColumn) {
  pc_.MoveBlock(page, CellOffset(toRow, toColumn), CellOffset(r.top, r.left),
                static_cast<uint16_t>((r.right - r.left + 1) * kCellBytes),
                static_cast<uint16_t>(r.bottom - r.top + 1), kRowBytes);
}

void WindowMover::Refill(uint16_t page, int row, int column, int rows, int cells) {
  const uint16_t at = CellOffset(row, column);
  pc_.WriteBlock(page, at, snapshot_ + at, static_cast<uint16_t>(cells * kCellBytes),
                 static_cast<uint16_t>(rows), kRowBytes);
}

}  // namespace fn
