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

// Each move shifts the rectangle a row at a time, in the order that reads
// every row before it is overwritten, then refills the strip the window
// left from the snapshot.

void WindowMover::MoveRight(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row) {
    ShiftRow(page, row, r, row, r.left + 1);
    Refill(page, row, r.left, 1);
  }
}

void WindowMover::MoveLeft(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row) {
    ShiftRow(page, row, r, row, r.left - 1);
    Refill(page, row, r.right, 1);
  }
}

void WindowMover::MoveUp(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row) ShiftRow(page, row, r, row - 1, r.left);
  Refill(page, r.bottom, r.left, r.right - r.left + 1);
}

void WindowMover::MoveDown(uint16_t page, const Rect& r) {
  for (int row = r.bottom; row >= r.top; --row) ShiftRow(page, row, r, row + 1, r.left);
  Refill(page, r.top, r.left, r.right - r.left + 1);
}

void WindowMover::ShiftRow(uint16_t page, int row, const Rect& r, int toRow, int toColumn) {
  pc_.MoveBytes(page, CellOffset(toRow, toColumn), CellOffset(row, r.left),
                static_cast<uint16_t>((r.right - r.left + 1) * kCellBytes));
}

void WindowMover::Refill(uint16_t page, int row, int column, int cells) {
  const uint16_t at = CellOffset(row, column);
  pc_.WriteBytes(page, at, snapshot_ + at, static_cast<uint16_t>(cells * kCellBytes));
}

}  // namespace fn
