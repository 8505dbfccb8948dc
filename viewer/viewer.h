// SPDX-License-Identifier: MIT
#pragma once
// FNVIEW: a text file shown in a 21-row window as wide as the screen, paged,
// scrolled sideways and recoloured on the user's keys until Esc or Q. The
// file, its buffer and the moves by lines are the ViewerFile's.
#include <stdint.h>

#include "frame/runtime.h"
#include "platform/platform.h"
#include "viewer/viewer_file.h"

namespace fn {

class Viewer {
 public:
  static constexpr uint16_t kWindowOrigin = 480;    // byte offset of the window's first cell
  static constexpr uint8_t kPageHeight = 21;        // rows, and the lines PgUp and PgDn move
  static constexpr uint8_t kStartAttribute = 0x1E;  // yellow on blue
  static constexpr uint8_t kMonoAttribute = 0x70;   // black on light grey
  static constexpr uint16_t kMaxColumns = 255;      // the column count is a byte

  explicit Viewer(Platform& pc) : pc_(pc), file_(pc) {}

  // FNVIEW(file name): true once the user leaves with Esc or Q; false for a
  // name that is no text, a file that cannot be opened, or a video mode
  // other than 0 to 3 and 7.
  void FNVIEW(RunTime& rt);

  const ViewerFile& File() const { return file_; }
  // End moves the buffer straight to the end of the file where that shows
  // exactly what pressing PgDn again and again would, and line moves that
  // would only repeat themselves are made by their beeps; off, End always
  // does the former and every move is made (for tests that compare them).
  void UseEndShortcut(bool on) {
    endShortcut_ = on;
    file_.UseRepeatShortcut(on);
  }
  uint8_t CurrentAttribute() const { return current_; }
  uint8_t BaseAttribute() const { return base_; }
  bool Overprint() const { return overprint_; }

 private:
  using Action = void (Viewer::*)();

  void KeyLoop();
  void DrawPage();
  // A row of blank cells in the current attribute, and one written to the
  // window's row.
  void BlankRow(uint8_t* cells) const;
  void WriteRow(uint8_t row, const uint8_t* cells);
  bool ShiftHeld();

  // The actions of the extended keys 0x47 to 0x51, in scan code order.
  void Home();
  void Up() { file_.LineUp(); }
  void PageUp();
  void Nothing() {}
  void Left();
  void Right();
  void End();
  void Down() { file_.LineDown(); }
  void PageDown();
  void ColourStep();
  void ScrollLeft(uint16_t step);
  static constexpr uint8_t kFirstScan = 0x47;
  static constexpr uint8_t kLastScan = 0x51;
  static const Action kActions[kLastScan - kFirstScan + 1];

  Platform& pc_;
  ViewerFile file_;
  uint16_t segment_ = kColourSegment;
  uint8_t columns_ = 80;
  uint16_t offset_ = 0;      // text columns hidden at the left
  uint16_t rightLimit_ = 0;  // first text column beyond the window
  // These three carry over from one call to the next.
  uint8_t current_ = kStartAttribute;
  uint8_t base_ = kStartAttribute;
  bool overprint_ = false;
  bool endShortcut_ = true;
};

}  // namespace fn
