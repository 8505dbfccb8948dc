// SPDX-License-Identifier: MIT
#include "host/term_writer.h"

#include <algorithm>
#include <utility>

#include "host/colours.h"

namespace fn::host {

namespace {
// Appends one code point as one to four bytes, the first telling the length and the others
// carrying six bits each: U+2554 becomes E2 95 94.
void Utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

TermWriter::TermWriter(TermStrings strings) : s_(std::move(strings)) {
  for (uint8_t c = 0; c < 16; ++c) {
    const TermColour f = ForegroundOn(c, s_.colours);
    fg_[c] = f.colour;
    brightBold_[c] = f.bold;
    bg_[c] = BackgroundOn(c, s_.colours);
  }
}

// The masks keep the index within the 16-entry tables. With fewer than 8 colours the style's fg
// and bg stay -1, so SetStyle sends no colour at all.
TermWriter::Style TermWriter::StyleOf(const TermCell& cell) const {
  Style style;
  style.underline = cell.underline;
  if (s_.colours >= 8) {
    style.fg = fg_[cell.fg & 0x0F];
    style.bg = bg_[cell.bg & 0x0F];
    style.bold = brightBold_[cell.fg & 0x0F];
  } else {
    // No colours: a background that is not black shows reversed, a bright
    // foreground bold.
    style.reverse = cell.bg != 0 && cell.bg != 8;
    style.bold = (cell.fg & 0x08) != 0;
  }
  return style;
}

// Sends the difference between the style in force and the one wanted. After a reset the comparison
// starts from a default Style, so what is still wanted is sent again: going from bold in colour 3
// to plain in colour 3 sends normal, then colour 3.
void TermWriter::SetStyle(const Style& style, std::string& out) {
  if (styleKnown_ && style == current_) return;
  // An attribute is switched off only by switching all off.
  const bool reset = !styleKnown_ || (current_.bold && !style.bold) ||
                     (current_.underline && !style.underline) ||
                     (current_.reverse && !style.reverse) || (current_.fg >= 0 && style.fg < 0) ||
                     (current_.bg >= 0 && style.bg < 0);
  Style now = current_;
  if (reset) {
    out += s_.normal;
    now = Style{};
  }
  if (style.bold && !now.bold) out += s_.bold;
  if (style.underline && !now.underline) out += s_.underline;
  if (style.reverse && !now.reverse) out += s_.reverse;
  // The colour functions are empty on a terminal without colours, and calling an empty
  // std::function throws.
  if (style.fg >= 0 && style.fg != now.fg && s_.foreground) out += s_.foreground(style.fg);
  if (style.bg >= 0 && style.bg != now.bg && s_.background) out += s_.background(style.bg);
  current_ = style;
  styleKnown_ = true;
}

std::string TermWriter::Update(const TermImage& image, int fromRow, int toRow) {
  std::string out;
  // The shown cells are indexed by row and column, so they mean nothing at another size; dropping
  // them makes this update write every cell.
  if (image.rows != rows_ || image.columns != columns_ || shown_.size() != image.cells.size()) {
    shown_.clear();
    rows_ = image.rows;
    columns_ = image.columns;
  }
  const bool all = shown_.empty();
  if (all) {
    shown_ = image.cells;
    // With the position unknown, the first cell written gets a move before it.
    cursorRow_ = cursorColumn_ = -1;
  }
  const int first = all ? 0 : std::max(fromRow, 0);
  const int end = all ? image.rows : std::min(toRow, image.rows);
  for (int r = first; r < end; ++r) {
    for (int c = 0; c < image.columns; ++c) {
      const size_t i = static_cast<size_t>(r * image.columns + c);
      const TermCell& cell = image.cells[i];
      if (!all && shown_[i] == cell) continue;
      shown_[i] = cell;
      // Writing a glyph moves the terminal's cursor one column on, so a changed cell right after
      // another needs no move.
      if (r != cursorRow_ || c != cursorColumn_) out += s_.move(r, c);
      SetStyle(StyleOf(cell), out);
      Utf8(cell.glyph, out);
      cursorRow_ = r;
      // After the last column the terminal's cursor waits to wrap: where it
      // stands then differs from terminal to terminal.
      cursorColumn_ = c + 1 < image.columns ? c + 1 : -1;
    }
  }
  if (image.cursor) {
    // Writing cells has moved the cursor, so it is put back where the PC has it. A position left
    // unknown by the last column never matches and forces the move.
    if (image.cursor->first != cursorRow_ || image.cursor->second != cursorColumn_) {
      out += s_.move(image.cursor->first, image.cursor->second);
      cursorRow_ = image.cursor->first;
      cursorColumn_ = image.cursor->second;
    }
    if (cursorShown_ != 1) out += s_.showCursor;
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) out += s_.hideCursor;
    cursorShown_ = 0;
  }
  return out;
}

std::string TermWriter::Show(ModelPc& pc, int columns, int rows) {
  // Taking the written range also empties it, so it is taken even when the whole display is
  // composed below; the next call then sees only newer writes.
  const ModelPc::VideoWrites written = pc.TakeDisplayWrites();
  const uint8_t mode = pc.Mode();
  const int pageColumns = pc.Columns();
  // The partial path below needs image_ to hold a text page of the same layout. A picture or a
  // too-small message has no cells that match the page's, so either is composed whole each time.
  if (!composed_ || rows != image_.rows || columns != image_.columns || mode != mode_ ||
      pageColumns != pageColumns_ || !IsTextMode(mode) || image_.tooSmall || pageColumns <= 0) {
    image_ = Compose(pc, columns, rows, PagePlace::Centred);
    composed_ = true;
    mode_ = mode;
    pageColumns_ = pageColumns;
    return Update(image_);
  }
  const uint32_t page = LinearAddress(pc.TextSegment(), 0);
  const uint32_t pageEnd = page + static_cast<uint32_t>(pageColumns * kTextRows * kCellBytes);
  int firstCell = 0, endCell = 0;
  // Writes outside the page leave the range empty: no cell is compared, but the cursor is still
  // brought up to date.
  if (written.first < pageEnd && written.end > page) {
    firstCell = static_cast<int>((std::max(written.first, page) - page) / kCellBytes);
    // The end is rounded up so that a cell with only its character byte written counts: bytes 10
    // to 11 of the page give cells 5 to 6.
    endCell = static_cast<int>((std::min(written.end, pageEnd) - page + 1) / kCellBytes);
  }
  RecomposeText(pc, image_, firstCell, endCell);
  // Cells become whole rows, the end rounded up: at 80 columns, cells 319 to 321 give rows 3 to 5,
  // the end not included, counted from the page's top row.
  return Update(image_, image_.pageTop + firstCell / pageColumns,
                image_.pageTop + (endCell + pageColumns - 1) / pageColumns);
}

}  // namespace fn::host
