// SPDX-License-Identifier: MIT
#include "host/compose.h"

#include <algorithm>

#include "platform/cp437.h"

namespace fn::host {

const char kPictureHint[] = "a picture: press a key to go on";

namespace {

constexpr uint32_t kCgaMemory = LinearAddress(kColourSegment, 0);

TermImage Blank(int columns, int rows) {
  TermImage img;
  img.columns = std::max(columns, 0);
  img.rows = std::max(rows, 0);
  img.cells.assign(static_cast<size_t>(img.columns * img.rows), TermCell{});
  return img;
}

void Write(TermImage& img, int row, int column, const std::string& text) {
  if (row < 0 || row >= img.rows) return;
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) < img.columns; ++i)
    if (column + static_cast<int>(i) >= 0)
      img.At(row, column + static_cast<int>(i)).glyph = static_cast<unsigned char>(text[i]);
}

TermImage TooSmall(int columns, int rows, int needColumns, int needRows) {
  TermImage img = Blank(columns, rows);
  img.tooSmall = true;
  const std::string lines[] = {
      "This terminal is " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
      "fnrun needs " + std::to_string(needColumns) + " x " + std::to_string(needRows) +
          " for this screen:",
      "please make it larger."};
  for (int i = 0; i < 3; ++i) Write(img, i, 0, lines[i]);
  return img;
}

// The colours of a text attribute: the low nibble is the foreground, bits 4
// to 6 the background, and bit 7, which blinks on a PC, a bright background.
TermCell TextCell(uint8_t ch, uint8_t attr, bool mono) {
  TermCell c;
  c.glyph = Cp437ToUnicode(ch);
  if (!mono) {
    c.fg = Foreground(attr);
    c.bg = BrightBackground(attr);
    return c;
  }
  // The monochrome adapter: grey on black, black on grey for the reverse
  // attributes, nothing for the invisible ones.
  const bool bright = MonoBright(attr);
  const bool brightBg = MonoBrightBackground(attr);
  switch (MonoLookOf(attr)) {
    case MonoLook::kBlank:
      c.fg = brightBg ? 8 : 0;
      c.bg = c.fg;
      break;
    case MonoLook::kReverse:
      c.fg = bright ? 8 : 0;
      c.bg = brightBg ? 15 : 7;
      break;
    case MonoLook::kNormal:
      c.fg = bright ? 15 : 7;
      c.bg = brightBg ? 8 : 0;
      c.underline = MonoUnderline(attr);
      break;
  }
  return c;
}

// Cells firstCell to endCell - 1 of the page into the image.
// The page's bytes are read in one bulk read; a cell whose two bytes are
// those it showed keeps its terminal cell.
void TextCells(ModelPc& pc, TermImage& img, int firstCell, int endCell) {
  const int cols = pc.Columns();
  if (cols <= 0 || endCell <= firstCell) return;
  const bool mono = pc.Mode() == 7;
  uint8_t bytes[kPageBytes];
  const int count = std::min(endCell, cols * kTextRows) - firstCell;
  if (count <= 0) return;
  pc.ReadBytes(pc.TextSegment(), static_cast<uint16_t>(firstCell * 2), bytes,
               static_cast<uint16_t>(count * 2));
  const size_t pageBytes = static_cast<size_t>(cols * kTextRows * 2);
  const bool known = img.source.size() == pageBytes;
  if (!known) img.source.assign(pageBytes, 0);
  uint8_t* source = img.source.data() + firstCell * 2;
  for (int k = 0; k < count; ++k) {
    const uint8_t ch = bytes[2 * k], attr = bytes[2 * k + 1];
    if (known && source[2 * k] == ch && source[2 * k + 1] == attr) continue;
    source[2 * k] = ch;
    source[2 * k + 1] = attr;
    const int i = firstCell + k;
    img.At(img.pageTop + i / cols, img.pageLeft + i % cols) = TextCell(ch, attr, mono);
  }
}

void TextCursor(ModelPc& pc, TermImage& img) {
  const CursorInfo cur = pc.ReadCursor(0);
  img.cursor.reset();
  // Bit 5 of the start line hides the cursor, as does a shape ending above it.
  if ((cur.start & 0x20) == 0 && cur.start <= cur.end && cur.row < kTextRows &&
      cur.column < pc.Columns())
    img.cursor = std::make_pair(img.pageTop + static_cast<int>(cur.row),
                                img.pageLeft + static_cast<int>(cur.column));
}

TermImage TextPage(ModelPc& pc, int columns, int rows, PagePlace place) {
  const int cols = pc.Columns();
  if (columns < cols || rows < kTextRows) return TooSmall(columns, rows, cols, kTextRows);
  TermImage img = Blank(columns, rows);
  if (place == PagePlace::Centred) {
    img.pageTop = (rows - kTextRows) / 2;
    img.pageLeft = (columns - cols) / 2;
  }
  TextCells(pc, img, 0, cols * kTextRows);
  TextCursor(pc, img);
  return img;
}

// A CGA picture: 200 lines, even ones from B800:0000, odd ones from
// B800:2000, 80 bytes a line; four pixels a byte in mode 4 and 5, eight in
// mode 6.
struct CgaPicture {
  const uint8_t* memory;
  int width;  // 320 or 640
  uint8_t Pixel(int x, int y) const {
    const uint8_t* line = memory + (y & 1) * kCgaOddBank + (y >> 1) * kCgaLineBytes;
    if (width == 640) return (line[x >> 3] >> (7 - (x & 7))) & 1;
    return (line[x >> 2] >> (6 - 2 * (x & 3))) & 3;
  }
};

TermImage Graphics(ModelPc& pc, int columns, int rows, PagePlace place) {
  constexpr int kMinColumns = 16;
  if (columns < kMinColumns || rows < 6) return TooSmall(columns, rows, kMinColumns, 6);
  TermImage img = Blank(columns, rows);
  // On a terminal a picture says nothing of the key it waits for: a row
  // below it says it, where the terminal has rows beyond the PC's 25 (at
  // 25 the picture is as large as under Harbour's terminal screen).
  if (place == PagePlace::Centred && rows > kTextRows) {
    const std::string hint = kPictureHint;
    Write(img, rows - 1, std::max(0, (columns - static_cast<int>(hint.size())) / 2), hint);
    --rows;
  }
  // A half block is about square, so the picture takes 4 columns for every
  // 3 half rows to keep the 4:3 screen it was drawn for.
  int width = std::min(columns, rows * 2 * 4 / 3);
  int halves = width * 3 / 4;
  const int left = (columns - width) / 2;
  const int top = (rows - (halves + 1) / 2) / 2;
  const CgaPicture pic{pc.Memory() + kCgaMemory, pc.Mode() == 6 ? 640 : 320};
  const uint8_t colours[4] = {kMode4Colours[0], kMode4Colours[1], kMode4Colours[2],
                              kMode4Colours[3]};
  const uint8_t mono[2] = {0, 15};
  // Each terminal pixel stands for a box of picture pixels and takes the
  // colour that covers most of it; background counts half, so that thin
  // lines survive the shrinking.
  auto sample = [&](int ox, int oy) -> uint8_t {
    const int x0 = ox * pic.width / width, x1 = std::max(x0 + 1, (ox + 1) * pic.width / width);
    const int y0 = oy * 200 / halves, y1 = std::max(y0 + 1, (oy + 1) * 200 / halves);
    int count[4] = {0, 0, 0, 0};
    for (int y = y0; y < y1 && y < 200; ++y)
      for (int x = x0; x < x1 && x < pic.width; ++x) count[pic.Pixel(x, y)] += 2;
    count[0] /= 2;
    int best = 0;
    for (int v = 1; v < 4; ++v)
      if (count[v] >= count[best]) best = v;
    return pic.width == 640 ? mono[best & 1] : colours[best];
  };
  for (int oy = 0; oy < halves; oy += 2) {
    for (int ox = 0; ox < width; ++ox) {
      const uint8_t upper = sample(ox, oy);
      const uint8_t lower = oy + 1 < halves ? sample(ox, oy + 1) : 0;
      const HalfBlockCell half = HalfBlock(upper, lower);
      TermCell& cell = img.At(top + oy / 2, left + ox);
      cell.fg = half.fg;
      cell.bg = half.bg;
      cell.glyph = half.glyph;
    }
  }
  return img;
}

}  // namespace

std::string TermImage::RowText(int row) const {
  std::string s;
  for (int c = 0; c < columns; ++c) s += Utf8(At(row, c).glyph);
  return s;
}

bool IsTextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

void RecomposeText(ModelPc& pc, TermImage& image, int firstCell, int endCell) {
  TextCells(pc, image, firstCell, endCell);
  TextCursor(pc, image);
}

TermImage Compose(ModelPc& pc, int columns, int rows, PagePlace place) {
  const uint8_t mode = pc.Mode();
  if (IsTextMode(mode)) return TextPage(pc, columns, rows, place);
  if (mode >= 4 && mode <= 6) return Graphics(pc, columns, rows, place);
  return Blank(columns, rows);
}

}  // namespace fn::host
