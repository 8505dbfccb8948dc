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
}  // namespace

const Viewer::Action Viewer::kActions[kLastScan - kFirstScan + 1] = {
    &Viewer::Home,     // 47h
    &Viewer::Up,       // 48h
    &Viewer::PageUp,   // 49h
    &Viewer::Nothing,  // 4Ah keypad minus
    &Viewer::Left,     // 4Bh
    &Viewer::Nothing,  // 4Ch keypad 5
    &Viewer::Right,    // 4Dh
    &Viewer::Nothing,  // 4Eh keypad plus
    &Viewer::End,      // 4Fh
    &Viewer::Down,     // 50h
    &Viewer::PageDown, // 51h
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

void Viewer::Put(uint8_t row, uint16_t column, uint8_t character) {
  const uint16_t at =
      static_cast<uint16_t>(kWindowOrigin + (row * columns_ + column) * 2);
  pc_.WriteByte(segment_, at, character);
  pc_.WriteByte(segment_, static_cast<uint16_t>(at + 1), current_);
}

void Viewer::Blank() {
  for (uint8_t r = 0; r < kPageHeight; ++r)
    for (uint16_t c = 0; c < columns_; ++c) Put(r, c, kSpace);
}

void Viewer::DrawPage() {
  Blank();
  rightLimit_ = static_cast<uint16_t>(offset_ + columns_);
  uint8_t row = 0;
  uint16_t column = 0;  // text column, 16 bits as the counter wraps
  uint16_t cell = 0;    // the cell pointer, counted in cells from the row's start
  uint16_t p = file_.PageStart();
  for (;;) {
    const int16_t b = file_.ForwardStep(p);
    if (b == ViewerFile::kNoByte) return;
    if (b == kCarriageReturn) {
      overprint_ = true;
      column = 0;
      cell = 0;
      continue;
    }
    if (b == ViewerFile::kLineFeed) {
      overprint_ = false;
      if (++row == kPageHeight) return;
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
      if (offset_ <= column && column < rightLimit_) {
        // Only a line whose column counter wrapped could fill the row twice;
        // the cell pointer stays inside its row.
        if (cell < columns_) {
          if (!(character == kSpace && overprint_)) Put(row, cell, character);
          ++cell;
        }
      }
      ++column;
    }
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
  // Compared as file offsets, so a slide of the buffer is no false stop.
  uint32_t before;
  do {
    before = file_.TopOfPage();
    PageDown();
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
