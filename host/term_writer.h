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

  // The bytes that bring the terminal from the last image to this one.
  std::string Frame(const TermImage& image);
  // Attributes off and the cursor shown, for giving the terminal back.
  std::string Leave() const { return styleKnown_ ? s_.normal + s_.showCursor : s_.showCursor; }
  // The terminal's contents are unknown (taken over, resized, repainted by
  // someone else): the next frame writes every cell.
  void Invalidate() {
    shown_.clear();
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
  int rows_ = 0, columns_ = 0;
  Style current_;
  bool styleKnown_ = false;
  int cursorRow_ = -1, cursorColumn_ = -1;  // -1: unknown
  int cursorShown_ = -1;                    // -1 unknown, 0 hidden, 1 shown
};

}  // namespace fn::host
