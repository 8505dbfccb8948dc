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

void WindowMover::TakeSnapshot(uint16_t page) {
  for (int i = 0; i < kSnapshotSize; ++i)
    snapshot_[i] = pc_.ReadByte(page, static_cast<uint16_t>(i));
}

// Each move copies in the order that reads every cell of the rectangle
// before it is overwritten, then refills the strip the window left.

void WindowMover::MoveRight(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.right; c >= r.left; --c) CopyCell(page, row, c, row, c + 1);
  for (int row = r.top; row <= r.bottom; ++row) RefillCell(page, row, r.left);
}

void WindowMover::MoveLeft(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.left; c <= r.right; ++c) CopyCell(page, row, c, row, c - 1);
  for (int row = r.top; row <= r.bottom; ++row) RefillCell(page, row, r.right);
}

void WindowMover::MoveUp(uint16_t page, const Rect& r) {
  for (int row = r.top; row <= r.bottom; ++row)
    for (int c = r.left; c <= r.right; ++c) CopyCell(page, row, c, row - 1, c);
  for (int c = r.left; c <= r.right; ++c) RefillCell(page, r.bottom, c);
}

void WindowMover::MoveDown(uint16_t page, const Rect& r) {
  for (int row = r.bottom; row >= r.top; --row)
    for (int c = r.left; c <= r.right; ++c) CopyCell(page, row, c, row + 1, c);
  for (int c = r.left; c <= r.right; ++c) RefillCell(page, r.top, c);
}

void WindowMover::CopyCell(uint16_t page, int fromRow, int fromColumn, int toRow, int toColumn) {
  const uint16_t from = CellOffset(fromRow, fromColumn);
  const uint16_t to = CellOffset(toRow, toColumn);
  pc_.WriteByte(page, to, pc_.ReadByte(page, from));
  pc_.WriteByte(page, static_cast<uint16_t>(to + 1),
                pc_.ReadByte(page, static_cast<uint16_t>(from + 1)));
}

void WindowMover::RefillCell(uint16_t page, int row, int column) {
  const uint16_t at = CellOffset(row, column);
  pc_.WriteByte(page, at, snapshot_[at]);
  pc_.WriteByte(page, static_cast<uint16_t>(at + 1), snapshot_[at + 1]);
}

}  // namespace fn
