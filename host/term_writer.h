// SPDX-License-Identifier: MIT
#pragma once
// What goes to the terminal to show an image: from one image to the next
// only the cells that changed, each run of them after one cursor movement,
// with a colour or attribute sent only when it differs from the one in
// force. The PC colours' terminal colours are worked out once, when the
// writer is made for a terminal. Nothing is sent for an image that is
// unchanged; a hidden cursor is left where the last cell put it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/compose.h"

namespace fn::host {

// The terminal's control strings (from its terminfo description).
struct TermStrings {
  int colours = 0;  // as the description's "colors"; 1 << 24 or more: direct colour
  std::function<std::string(int row, int column)> move;  // cup
  std::function<std::string(int colour)> foreground;     // setaf
  std::function<std::string(int colour)> background;     // setab
  std::string normal;                                    // sgr0: every attribute and colour off
  std::string bold, underline, reverse;
  std::string hideCursor, showCursor;  // civis, cnorm
};

class TermWriter {
 public:
  explicit TermWriter(TermStrings strings);

  // The bytes that bring the terminal from the last image to this one;
  // the caller may say that only rows fromRow to toRow - 1 can differ.
  std::string Update(const TermImage& image, int fromRow = 0, int toRow = 1 << 30);
  // The bytes that bring the terminal to the PC's display at this size. A
  // text page is composed again only where it was written since the last
  // time, and only those rows are compared with what the terminal holds; a
  // new size, mode or column count, or a picture, is composed whole.
  std::string Show(ModelPc& pc, int columns, int rows);
  // Attributes off and the cursor shown, for giving the terminal back.
  std::string Leave() const { return styleKnown_ ? s_.normal + s_.showCursor : s_.showCursor; }
  // The terminal's contents are unknown (taken over, resized, repainted by
  // someone else): the next update writes every cell.
  void Invalidate() {
    shown_.clear();
    composed_ = false;
    styleKnown_ = false;
    cursorShown_ = -1;
  }

 private:
  struct Style {
    int fg = -1, bg = -1;  // terminal colours; -1 the terminal's own
    bool bold = false, underline = false, reverse = false;
    bool operator==(const Style&) const = default;
  };
  Style StyleOf(const TermCell& cell) const;
  void SetStyle(const Style& style, std::string& out);

  TermStrings s_;
  int fg_[16], bg_[16];  // each PC colour on this terminal
  bool brightBold_[16];
  std::vector<TermCell> shown_;  // the terminal's cells as last written
  // The display as last composed by Show, kept to be brought up to date.
  TermImage image_;
  bool composed_ = false;
  uint8_t mode_ = 0;
  int pageColumns_ = 0;
  int rows_ = 0, columns_ = 0;
  Style current_;
  bool styleKnown_ = false;
  int cursorRow_ = -1, cursorColumn_ = -1;  // -1: unknown
  int cursorShown_ = -1;                    // -1 unknown, 0 hidden, 1 shown
};

}  // namespace fn::host
