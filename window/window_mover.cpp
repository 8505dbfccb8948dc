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

// Each move reads the cells it touches (the rectangle and the strip it
// moves into, from the first such cell to the last) into the work buffer
// in one read, moves the rectangle there, refills the strip the window
// left from the snapshot, and writes the stretch back in one write; the
// cells between the rows go back as they came. The screen ends as the
// rectangle shifted a row at a time leaves it (each row read before it is
// overwritten).

void WindowMover::MoveRight(uint16_t page, const Rect& r) { Sideways(page, r, 1); }
void WindowMover::MoveLeft(uint16_t page, const Rect& r) { Sideways(page, r, -1); }
void WindowMover::MoveUp(uint16_t page, const Rect& r) { Vertically(page, r, -1); }
void WindowMover::MoveDown(uint16_t page, const Rect& r) { Vertically(page, r, 1); }

// Sideways the whole stretch is read one cell over, which shifts every row
// of the rectangle at once; the cells between the rows are then put back
// in place, each from its neighbour.
void WindowMover::Sideways(uint16_t page, const Rect& r, int right) {
  const int left = r.left + (right < 0 ? right : 0);
  const uint16_t first = CellOffset(r.top, left);
  const auto count =
      static_cast<uint16_t>(CellOffset(r.bottom, r.right + (right > 0 ? right : 0) + 1) - first);
  if (right > 0)
    pc_.ReadBytes(page, first, work_ + kCellBytes, static_cast<uint16_t>(count - kCellBytes));
  else
    pc_.ReadBytes(page, static_cast<uint16_t>(first + kCellBytes), work_,
                  static_cast<uint16_t>(count - kCellBytes));
  // Between the rows: from the cell after the rectangle's new place to the
  // cell before it in the next row.
  const int between = (kColumns - (r.right - r.left + 1) - 1) * kCellBytes;
  const int gap = CellOffset(r.top, r.right + 1 + (right > 0 ? 1 : 0)) - first;
  if (between > 0)
    for (int row = r.top; row < r.bottom; ++row)
      __builtin_memmove(work_ + gap + (row - r.top) * kRowBytes,
                        work_ + gap + (row - r.top) * kRowBytes + right * kCellBytes, between);
  const int column = right > 0 ? r.left : r.right;  // the cell each row's window left
  for (int row = r.top; row <= r.bottom; ++row)
    __builtin_memcpy(work_ + CellOffset(row, column) - first, snapshot_ + CellOffset(row, column),
                     kCellBytes);
  pc_.WriteBytes(page, first, work_, count);
}

void WindowMover::Vertically(uint16_t page, const Rect& r, int down) {
  const uint16_t first = CellOffset(r.top + (down < 0 ? down : 0), r.left);
  const auto count =
      static_cast<uint16_t>(CellOffset(r.bottom + (down > 0 ? down : 0), r.right + 1) - first);
  pc_.ReadBytes(page, first, work_, count);
  const int width = (r.right - r.left + 1) * kCellBytes;
  // Downwards from the bottom row, upwards from the top.
  const int from = down > 0 ? r.bottom : r.top, to = down > 0 ? r.top : r.bottom;
  for (int row = from;; row -= down) {
    const int at = CellOffset(row, r.left) - first;
    __builtin_memmove(work_ + at + down * kRowBytes, work_ + at, width);
    if (row == to) break;
  }
  const uint16_t left = CellOffset(to, r.left);  // the row the window left
  __builtin_memcpy(work_ + left - first, snapshot_ + left, width);
  pc_.WriteBytes(page, first, work_, count);
}

}  // namespace fn
