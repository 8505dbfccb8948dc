// SPDX-License-Identifier: MIT
#include "viewer/viewer.h"

namespace fn {

namespace {
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kQuit = 'Q';  // capital only
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kNoBlink = 0x80;

// How many of these bytes come before the first one up to a carriage
// return (a control that the steps handle one by one), a machine word at a
// time where it can.
uint16_t PlainBytes(const uint8_t* bytes, uint16_t count) {
  using Word = unsigned long;
  constexpr Word kOnes = ~Word{0} / 0xFF;
  constexpr Word kLow = kOnes * (kCarriageReturn + 1);
  constexpr Word kHighs = kOnes * 0x80;
  uint16_t i = 0;
  while (count - i >= static_cast<int>(sizeof(Word))) {
    Word w;
    __builtin_memcpy(&w, bytes + i, sizeof w);
    if (((w - kLow) & ~w & kHighs) != 0) break;  // a byte below kLow in it
    i = static_cast<uint16_t>(i + sizeof(Word));
  }
  while (i < count && bytes[i] > kCarriageReturn) ++i;
  return i;
}
}  // namespace

const Viewer::Action Viewer::kActions[kLastScan - kFirstScan + 1] = {
    &Viewer::Home,      // 47h
    &Viewer::Up,        // 48h
    &Viewer::PageUp,    // 49h
    &Viewer::Nothing,   // 4Ah keypad minus
    &Viewer::Left,      // 4Bh
    &Viewer::Nothing,   // 4Ch keypad 5
    &Viewer::Right,     // 4Dh
    &Viewer::Nothing,   // 4Eh keypad plus
    &Viewer::End,       // 4Fh
    &Viewer::Down,      // 50h
    &Viewer::PageDown,  // 51h
};

void Viewer::FNVIEW(RunTime& rt) {
  const char* name = rt.ParamString(1);
  if (name == nullptr) {
    file_.Beep();
    rt.ReturnLogical(0);
    return;
  }
  const bool opened = file_.Open(name);
  offset_ = 0;
  if (!opened) {
    file_.Beep();
    rt.ReturnLogical(0);
    return;
  }

  const uint8_t mode = pc_.ReadByte(kBiosDataSegment, kBiosVideoMode);
  if (mode <= 3) {
    segment_ = kColourSegment;
  } else if (mode == kMonoMode) {
    segment_ = kMonoSegment;
    current_ = base_ = kMonoAttribute;
  } else {
    pc_.DosDisplayString("UNSUPPORTED VIDEO MODE$");
    file_.Close();
    file_.Beep();
    rt.ReturnLogical(0);
    return;
  }
  columns_ = pc_.ReadByte(kBiosDataSegment, kBiosColumns);

  file_.Rewind();
  offset_ = 0;
  file_.Beep();
  KeyLoop();
  file_.Beep();
  file_.Close();
  rt.ReturnLogical(1);
}

void Viewer::KeyLoop() {
  for (;;) {
    DrawPage();
    for (;;) {
      const uint8_t c = pc_.DosInputNoEcho();
      if (c == kCtrlC) break;  // redraw, nothing moves
      if (c == kEsc || c == kQuit) return;
      if (c != 0x00) continue;
      const uint8_t scan = pc_.DosInputNoEcho();
      if (scan < kFirstScan || scan > kLastScan) continue;
      (this->*kActions[scan - kFirstScan])();
      break;
    }
  }
}

bool Viewer::ShiftHeld() { return (pc_.ShiftFlags() & 0x03) != 0; }

void Viewer::BlankRow(uint8_t* cells) const {
  // Locals: a store into the row could otherwise be a store into a member.
  const uint16_t columns = columns_;
  const uint8_t attribute = current_;
  uint16_t c = 0;
  // A machine word of cells at a time.
  using Word = unsigned long;
  constexpr uint16_t kCellsPerWord = sizeof(Word) / 2;
  uint8_t pattern[sizeof(Word)];
  for (uint16_t i = 0; i < sizeof(Word); i = static_cast<uint16_t>(i + 2)) {
    pattern[i] = kSpace;
    pattern[i + 1] = attribute;
  }
  Word word;
  __builtin_memcpy(&word, pattern, sizeof word);
  for (; c + kCellsPerWord <= columns; c = static_cast<uint16_t>(c + kCellsPerWord))
    __builtin_memcpy(cells + c * 2, &word, sizeof word);
  for (; c < columns; ++c) {
    cells[c * 2] = kSpace;
    cells[c * 2 + 1] = attribute;
  }
}

void Viewer::WriteRow(uint8_t row, const uint8_t* cells) {
  pc_.WriteBytes(segment_, static_cast<uint16_t>(kWindowOrigin + row * columns_ * 2), cells,
                 static_cast<uint16_t>(columns_ * 2));
}

// A page is laid out a row at a time in a row of cells of its own and each
// row is written to video memory once it is complete: the cells come out as
// the blank fill and the text after it leave them.
void Viewer::DrawPage() {
  // Locals, not members, in the loop: the stores into the row would
  // otherwise make every member be loaded again for every byte.
  const uint16_t columns = columns_;
  const uint16_t offset = offset_;
  const uint16_t rightLimit = rightLimit_ = static_cast<uint16_t>(offset + columns);
  bool overprint = overprint_;
  uint8_t cells[kMaxColumns * 2];  // character, attribute
  BlankRow(cells);
  uint8_t row = 0;
  uint16_t column = 0;  // text column, 16 bits as the counter wraps
  uint16_t cell = 0;    // the cell pointer, counted in cells from the row's start
  uint16_t p = file_.PageStart();
  while (row < kPageHeight) {
    if (offset <= column && column < rightLimit && cell < columns) {
      // Plain characters straight from the buffer, as many as the row and
      // the window have room for.
      uint16_t count = 0;
      const uint8_t* bytes = file_.Run(p, count);
      uint16_t room = static_cast<uint16_t>(rightLimit - column);
      if (room > columns - cell) room = static_cast<uint16_t>(columns - cell);
      if (room > count) room = count;
      const uint16_t k = PlainBytes(bytes, room);
      uint8_t* to = cells + cell * 2;
      if (overprint) {
        for (uint16_t i = 0; i < k; ++i)
          if (bytes[i] != kSpace) to[i * 2] = bytes[i];
      } else {
        for (uint16_t i = 0; i < k; ++i) to[i * 2] = bytes[i];
      }
      if (k > 0) {
        cell = static_cast<uint16_t>(cell + k);
        column = static_cast<uint16_t>(column + k);
        p = static_cast<uint16_t>(p + k);
        continue;
      }
    }
    // Once the row is full, or nothing of the line can reach the window,
    // the rest of the line up to its carriage return or line feed shows
    // nothing and is passed over.
    const bool passing = cell >= columns || rightLimit <= offset;
    const int16_t b =
        passing ? file_.ForwardTo(p, ViewerFile::kLineFeed, kCarriageReturn) : file_.ForwardStep(p);
    if (b == ViewerFile::kNoByte) break;
    if (b == kCarriageReturn) {
      overprint = true;
      column = 0;
      cell = 0;
      continue;
    }
    if (b == ViewerFile::kLineFeed) {
      overprint = false;
      WriteRow(row++, cells);
      BlankRow(cells);
      column = 0;
      cell = 0;
      continue;
    }
    uint8_t character = static_cast<uint8_t>(b);
    uint16_t repeat = 1;
    if (character == kTab) {
      character = kSpace;
      repeat = static_cast<uint16_t>(8 - column % 8);
    }
    for (; repeat > 0; --repeat) {
      if (offset <= column && column < rightLimit) {
        // Only a line whose column counter wrapped could fill the row twice;
        // the cell pointer stays inside its row.
        if (cell < columns) {
          if (!(character == kSpace && overprint)) cells[cell * 2] = character;
          ++cell;
        }
      }
      ++column;
    }
  }
  overprint_ = overprint;
  // The text ended: its last row, then blank rows to the window's foot.
  for (; row < kPageHeight; ++row) {
    WriteRow(row, cells);
    BlankRow(cells);
  }
}

void Viewer::Home() {
  offset_ = 0;
  file_.Rewind();
}

void Viewer::PageUp() {
  if (ShiftHeld())
    ColourStep();
  else
    file_.LinesUp(kPageHeight);
}

void Viewer::PageDown() {
  if (ShiftHeld()) {
    current_ = base_;
    file_.Beep();
  } else {
    file_.LinesDown(kPageHeight);
  }
}

void Viewer::End() {
  // Once the top of page has moved on into the buffer's upper half, the
  // shortcut may leave the buffer and the top of page where the repeated
  // PgDn would pass on the way; the repetition then finishes the move.
  bool skip = endShortcut_ && !ShiftHeld();
  // Compared as file offsets, so a slide of the buffer is no false stop.
  uint32_t before;
  do {
    before = file_.TopOfPage();
    PageDown();
    if (skip && file_.TopOfPage() != before) skip = file_.SkipToEnd() == ViewerFile::Skip::NotYet;
  } while (file_.TopOfPage() != before);
  PageUp();
}

void Viewer::ColourStep() {
  ++current_;
  if (current_ >= kNoBlink) current_ = base_;
  file_.Beep();
}

void Viewer::ScrollLeft(uint16_t step) {
  if (offset_ < step) {
    file_.Beep();
    offset_ = 0;
  } else {
    offset_ = static_cast<uint16_t>(offset_ - step);
  }
}

void Viewer::Left() { ScrollLeft(ShiftHeld() ? 10 : 1); }

void Viewer::Right() { offset_ = static_cast<uint16_t>(offset_ + (ShiftHeld() ? 10 : 1)); }

}  // namespace fn
