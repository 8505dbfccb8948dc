// SPDX-License-Identifier: MIT
#pragma once
// What the terminal shows of the modelled PC's display: the text page cell
// by cell in its sixteen colours, or the CGA picture of modes 4 to 6 drawn
// with half blocks and scaled to fit. The text page in memory is the truth;
// this is only a view of it, recomputed at every refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/model_pc.h"

namespace fn::host {

// One terminal cell: a glyph in one of the PC's sixteen colours on another.
struct TermCell {
  char32_t glyph = U' ';
  uint8_t fg = 7;  // PC colour numbers: 0 black, 1 blue, ... 15 white
  uint8_t bg = 0;
  bool underline = false;
  bool operator==(const TermCell&) const = default;
};

struct TermImage {
  int columns = 0;
  int rows = 0;
  std::vector<TermCell> cells;                // row after row
  std::optional<std::pair<int, int>> cursor;  // row, column
  bool tooSmall = false;
  // Where a text page's top-left cell stands in the image: 0, 0 unless the
  // page was centred in a larger image.
  int pageTop = 0, pageLeft = 0;
  // A text page's bytes (character, attribute) as the cells were composed
  // from them, so that composing again can pass over cells that kept theirs.
  std::vector<uint8_t> source;
  TermCell& At(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
  const TermCell& At(int row, int column) const {
    return cells[static_cast<size_t>(row * columns + column)];
  }
  std::string RowText(int row) const;  // UTF-8, as a terminal capture reads it
};

// Where a text page goes in a larger image: at its top-left corner, cell
// for cell as a screen that is the PC's own (Harbour's) takes it, or in the
// middle of a terminal, the rest in the PC's border colour (black, as the
// BIOS leaves it in a text mode).
enum class PagePlace { TopLeft, Centred };

// The line under a picture composed for a terminal (PagePlace::Centred):
// the modes that draw one are the start-up picture's, which waits for a key.
extern const char kPictureHint[];

// The PC's display on a terminal of this size. A text mode needs its
// columns by 25 rows; a smaller terminal gets a message saying what it
// needs. A graphics mode fills as much as keeps the picture's 4:3 shape,
// in the middle; centred for a terminal with more than 25 rows, above a
// line saying that a key goes on.
TermImage Compose(ModelPc& pc, int columns, int rows, PagePlace place = PagePlace::TopLeft);

// Whether the mode shows the text page (0 to 3 and 7).
bool IsTextMode(uint8_t mode);

// An image that Compose made of a text page, at the mode and column count
// still in force, brought up to date in its cells firstCell to endCell - 1
// of the page (row * columns + column) and in its cursor: the rest of the
// page is as it was.
void RecomposeText(ModelPc& pc, TermImage& image, int firstCell, int endCell);

}  // namespace fn::host
