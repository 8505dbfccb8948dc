// SPDX-License-Identifier: MIT
#include "render/render.h"

#include <array>

#include "platform/pc.h"
#include "render/font.h"

namespace fn {
namespace {

// Turns the video memory of one mode into a 640 x 400 RGB picture. RenderScreen starts with a
// black image and picks a renderer by mode. Text cells go from attribute byte to colours to
// DrawCell, while the graphics modes fetch each scan line through ScanLine and decode its pixels.
// Both paths end in Fill, which alone writes pixels after the image is made.
constexpr int kWidth = 640, kHeight = 400;
constexpr int kRows = kTextRows, kCellHeight = 16;
constexpr uint32_t kColourText = LinearAddress(kColourSegment, 0),
                   kMonoText = LinearAddress(kMonoSegment, 0),
                   kGraphics = LinearAddress(kColourSegment, 0);
constexpr uint32_t kOddBank = kCgaOddBank;

constexpr const uint32_t* kTextColours = kPcColourRgb;

// A four-colour palette of text colour numbers as 0xRRGGBB.
constexpr std::array<uint32_t, 4> Rgb(const uint8_t (&colours)[4]) {
  return {kTextColours[colours[0]], kTextColours[colours[1]], kTextColours[colours[2]],
          kTextColours[colours[3]]};
}
constexpr uint32_t kMonoNormal = 0xAAAAAA, kMonoBright = 0xFFFFFF, kBlack = 0x000000;
constexpr int kUnderlineRow = 14;

// Nothing is clipped, so the rectangle must lie inside the image. Pixel x = 2, y = 1 of a 640-wide
// image starts at byte (640 + 2) * 3 = 1926.
void Fill(Image& image, int x, int y, int w, int h, uint32_t colour) {
  for (int yy = y; yy < y + h; ++yy) {
    uint8_t* p = &image.rgb[(static_cast<size_t>(yy) * image.width + x) * 3];
    for (int xx = 0; xx < w; ++xx, p += 3) {
      p[0] = colour >> 16 & 0xFF;
      p[1] = colour >> 8 & 0xFF;
      p[2] = colour & 0xFF;
    }
  }
}

// One glyph cell: `scale` screen pixels a font pixel sideways.
void DrawCell(Image& image, int x, int y, int scale, uint8_t code, uint32_t fore, uint32_t back,
              bool underline) {
  const uint8_t* glyph = render_detail::kFont8x16[code];
  for (int row = 0; row < kCellHeight; ++row) {
    // The underline replaces the glyph's row with eight lit pixels, so it joins up across
    // neighbouring cells.
    const uint8_t bits = (underline && row == kUnderlineRow) ? 0xFF : glyph[row];
    for (int col = 0; col < 8; ++col)
      Fill(image, x + col * scale, y + row, scale, 1, (bits & 0x80 >> col) ? fore : back);
  }
}

struct CellColours {
  uint32_t fore, back;
  // With glyph false the cell is drawn as character 0x20, whatever its code byte says.
  bool glyph, underline;
};

CellColours ColourCell(uint8_t attribute) {
  return {kTextColours[Foreground(attribute)], kTextColours[BrightBackground(attribute)], true,
          false};
}

CellColours MonoCell(uint8_t attribute) {
  const bool bright_fore = MonoBright(attribute), bright_back = MonoBrightBackground(attribute);
  // Reverse and blank return early, so underline applies to the normal look only.
  switch (MonoLookOf(attribute)) {
    case MonoLook::kBlank:
      return {kBlack, kBlack, false, false};
    case MonoLook::kReverse:
      return {kBlack, bright_back ? kMonoBright : kMonoNormal, true, false};
    case MonoLook::kNormal:
      break;
  }
  return {bright_fore ? kMonoBright : kMonoNormal, kBlack, true, MonoUnderline(attribute)};
}

void RenderText(Image& image, const uint8_t* page, int columns, bool mono) {
  // 80 columns give cells 8 wide and scale 1; 40 give 16 and scale 2.
  const int cell_width = kWidth / columns;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const uint8_t* cell = page + (row * columns + col) * 2;
      const CellColours c = mono ? MonoCell(cell[1]) : ColourCell(cell[1]);
      DrawCell(image, col * cell_width, row * kCellHeight, cell_width / 8, c.glyph ? cell[0] : 0x20,
               c.fore, c.back, c.underline);
    }
  }
}

// The scan line `y` of the CGA graphics modes: even lines in the first bank,
// odd ones in the second.
const uint8_t* ScanLine(const uint8_t* memory, int y) {
  return memory + kGraphics + (y & 1) * kOddBank + (y / 2) * kCgaLineBytes;
}

void RenderFourColour(Image& image, const uint8_t* memory, const std::array<uint32_t, 4>& colours) {
  for (int y = 0; y < 200; ++y) {
    const uint8_t* line = ScanLine(memory, y);
    for (int x = 0; x < 320; ++x) {
      // Four pixels share a byte, the leftmost in the top bits: x = 5 reads byte 1 shifted right
      // by 4, thus bits 5-4.
      const int value = line[x / 4] >> (6 - 2 * (x % 4)) & 0x03;
      Fill(image, 2 * x, 2 * y, 2, 2, colours[value]);
    }
  }
}

void RenderTwoColour(Image& image, const uint8_t* memory) {
  for (int y = 0; y < 200; ++y) {
    // Here eight pixels share a byte: x = 10 tests mask 0x20 of byte 1.
    const uint8_t* line = ScanLine(memory, y);
    for (int x = 0; x < 640; ++x)
      Fill(image, x, 2 * y, 1, 2, (line[x / 8] & 0x80 >> (x % 8)) ? kTextColours[15] : kBlack);
  }
}

}  // namespace

Image RenderScreen(const uint8_t* memory, uint8_t mode, uint8_t columns) {
  Image image{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3, 0)};
  const int native_columns = mode <= 1 ? 40 : 80;
  // Limiting this to 40 or 80 keeps RenderText's division exact, and a column count of 0 never
  // becomes its divisor.
  const int text_columns = (columns == 40 || columns == 80) ? columns : native_columns;
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
      RenderText(image, memory + kColourText, text_columns, false);
      break;
    case 7:
      RenderText(image, memory + kMonoText, text_columns, true);
      break;
    case 4:
      RenderFourColour(image, memory, Rgb(kMode4Colours));
      break;
    case 5:
      RenderFourColour(image, memory, Rgb(kMode5Colours));
      break;
    case 6:
      RenderTwoColour(image, memory);
      break;
    default:
      break;  // unknown mode: black
  }
  return image;
}

}  // namespace fn
