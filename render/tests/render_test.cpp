// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "render/font.h"
#include "render/render.h"

namespace fn {
namespace {

// Plants bytes in a zeroed 1 MiB address space, renders it with RenderScreen for a given video
// mode and column count, and compares pixels of the 640 x 400 result as 0xRRGGBB values. Expected
// glyph shapes come from the font table itself, so the text tests check placement, colours and
// scaling rather than the drawing of the letters. Each rendering starts from fresh memory, so
// nothing carries over between cases. The last tests write images with WritePng, read one back
// through libpng and check how failures are reported.
constexpr uint32_t kBlue = 0x0000AA, kYellow = 0xFFFF55, kBrightBlue = 0x5555FF;
constexpr uint32_t kGrey = 0xAAAAAA, kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr uint32_t kCyan = 0x55FFFF, kMagenta = 0xFF55FF;

// The real-mode address space, all zero.
std::vector<uint8_t> Memory() { return std::vector<uint8_t>(1 << 20, 0); }

// Rows are packed from the top down at three bytes a pixel, red first. The position is not
// range-checked, so callers must stay inside the image.
uint32_t Pixel(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The high bit of a font row is its leftmost column: col 0 tests 0x80 and col 7 tests 0x01.
bool GlyphBit(uint8_t code, int col, int row) {
  return render_detail::kFont8x16[code][row] & (0x80 >> col);
}

// The cell at (x0, y0), `scale` pixels wide a font column, shows `code` in
// `fore` on `back`.
void ExpectCell(const Image& image, int x0, int y0, int scale, uint8_t code, uint32_t fore,
                uint32_t back) {
  // Counts lit pixels so that a blank glyph cannot pass merely by matching an empty cell. At scale
  // 2 each font bit counts twice.
  int lit = 0;
  for (int row = 0; row < 16; ++row)
    for (int x = 0; x < 8 * scale; ++x) {
      const bool on = GlyphBit(code, x / scale, row);
      lit += on;
      // A failed ASSERT leaves only this helper; the calling test carries on after it.
      ASSERT_EQ(Pixel(image, x0 + x, y0 + row), on ? fore : back) << "x " << x << " row " << row;
    }
  EXPECT_GT(lit, 10) << "glyph " << int(code) << " has too few pixels to show anything";
}

TEST(RenderText, CellShowsGlyphInForegroundOnBackground) {
  auto memory = Memory();
  // 'A' in yellow on blue at row 3, column 5 of the colour page.
  memory[0xB8000 + 3 * 160 + 5 * 2] = 'A';
  // The low nibble E is the yellow foreground, the high nibble 1 the blue background.
  memory[0xB8000 + 3 * 160 + 5 * 2 + 1] = 0x1E;
  const Image image = RenderScreen(memory.data(), 3, 80);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Column 5 * 8 gives x 40 and row 3 * 16 gives y 48.
  ExpectCell(image, 40, 48, 1, 'A', kYellow, kBlue);
  EXPECT_EQ(Pixel(image, 40, 48), kBlue);   // corner of the cell
  EXPECT_EQ(Pixel(image, 39, 48), kBlack);  // the cell before it: NUL in black on black
  EXPECT_EQ(Pixel(image, 48, 48), kBlack);  // the cell after it
}

TEST(RenderText, BlinkBitShowsAsBrightBackground) {
  auto memory = Memory();
  memory[0xB8000] = 'A';
  // Background nibble 9 is blue with bit 7 set, which must come out as bright blue and not as
  // plain blue.
  memory[0xB8001] = 0x9E;
  const Image image = RenderScreen(memory.data(), 2, 80);
  ExpectCell(image, 0, 0, 1, 'A', kYellow, kBrightBlue);
}

TEST(RenderText, FortyColumnCellsAreSixteenPixelsWide) {
  auto memory = Memory();
  // Row 1, column 1 of a 40-column page: a row is 80 bytes.
  memory[0xB8000 + 80 + 2] = 'W';
  memory[0xB8000 + 80 + 3] = 0x07;
  const Image image = RenderScreen(memory.data(), 1, 40);
  // 640 pixels over 40 columns give 16 a cell, so column 1 starts at x 16. Only the width doubles;
  // a cell stays 16 lines high.
  ExpectCell(image, 16, 16, 2, 'W', kGrey, kBlack);
}

TEST(RenderText, CodePageSymbolsComeFromTheFont) {
  // A symbol that the console fonts carry and one drawn by us both show.
  for (uint8_t code : {0x03, 0x04, 0x7F, 0xC9, 0xDB, 0xDF}) {
    auto memory = Memory();
    memory[0xB8000] = code;
    memory[0xB8001] = 0x0F;
    ExpectCell(RenderScreen(memory.data(), 3, 80), 0, 0, 1, code, kWhite, kBlack);
  }
}

TEST(RenderText, MonochromeFollowsTheMdaAttributes) {
  struct Case {
    uint8_t attribute;
    uint32_t fore, back;
    bool underline;
  };
  // Covers normal, bright, reverse and underlined text, and the four values that must show nothing
  // at all. With black on black the loop below demands a wholly black cell.
  const Case cases[] = {
      {0x07, kGrey, kBlack, false},  {0x0F, kWhite, kBlack, false}, {0x70, kBlack, kGrey, false},
      {0xF0, kBlack, kWhite, false}, {0x01, kGrey, kBlack, true},   {0x09, kWhite, kBlack, true},
      {0x00, kBlack, kBlack, false}, {0x08, kBlack, kBlack, false}, {0x80, kBlack, kBlack, false},
      {0x88, kBlack, kBlack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute));
    auto memory = Memory();
    memory[0xB0000 + 160] = 'H';  // row 1, column 0 of the monochrome page
    memory[0xB0000 + 161] = c.attribute;
    // Stands at the same offset as the 'H', so reading the wrong page would show a different
    // letter and colours.
    memory[0xB8000 + 160] = 'X';  // the colour page is not shown
    memory[0xB8000 + 161] = 0x4F;
    const Image image = RenderScreen(memory.data(), 7, 80);
    for (int row = 0; row < 16; ++row)
      for (int x = 0; x < 8; ++x) {
        const bool on = GlyphBit('H', x, row) || (c.underline && row == 14);
        ASSERT_EQ(Pixel(image, x, 16 + row), on ? c.fore : c.back) << "x " << x << " row " << row;
      }
  }
}

TEST(RenderGraphics, Mode4ByteHoldsFourPixelsLeftmostHigh) {
  auto memory = Memory();
  // Two bits a pixel, high bits first: 0xE4 is 11 10 01 00.
  memory[0xB8000] = 0xE4;                // scan line 0: colours 3, 2, 1, 0
  memory[0xB8000 + 0x2000 + 80] = 0x1B;  // scan line 3: colours 0, 1, 2, 3
  const Image image = RenderScreen(memory.data(), 4, 40);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  const uint32_t line0[] = {kWhite, kMagenta, kCyan, kBlack};
  const uint32_t line3[] = {kBlack, kCyan, kMagenta, kWhite};
  for (int p = 0; p < 4; ++p)
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        EXPECT_EQ(Pixel(image, 2 * p + dx, dy), line0[p]) << "pixel " << p;
        EXPECT_EQ(Pixel(image, 2 * p + dx, 6 + dy), line3[p]) << "pixel " << p;
      }
  EXPECT_EQ(Pixel(image, 0, 2), kBlack);  // scan line 1 is empty
}

TEST(RenderGraphics, Mode6ByteHoldsEightPixels) {
  auto memory = Memory();
  memory[0xB8000 + 0x2000] = 0xA0;  // scan line 1: pixels 0 and 2 lit
  const Image image = RenderScreen(memory.data(), 6, 80);
  EXPECT_EQ(Pixel(image, 0, 2), kWhite);
  EXPECT_EQ(Pixel(image, 0, 3), kWhite);
  EXPECT_EQ(Pixel(image, 1, 2), kBlack);
  EXPECT_EQ(Pixel(image, 2, 3), kWhite);
  EXPECT_EQ(Pixel(image, 0, 0), kBlack);
}

TEST(RenderGraphics, UnknownModeIsBlack) {
  auto memory = Memory();
  // Fills the monochrome and colour pages alike, so any byte drawn from them would break the
  // all-black check.
  for (uint32_t a = 0xB0000; a < 0xC0000; ++a) memory[a] = 0xFF;
  const Image image = RenderScreen(memory.data(), 0x13, 80);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (uint8_t byte : image.rgb) ASSERT_EQ(byte, 0);
}

TEST(WritePng, RoundTripKeepsSizeAndPixels) {
  // Unequal sides expose swapped dimensions, and one pixel with three different bytes exposes a
  // wrong position or channel order. Pixel (2, 1) starts at byte (3 + 2) * 3 = 15.
  Image image{3, 2, std::vector<uint8_t>(3 * 2 * 3, 0)};
  image.rgb[(1 * 3 + 2) * 3 + 0] = 0x12;  // pixel (2, 1)
  image.rgb[(1 * 3 + 2) * 3 + 1] = 0x34;
  image.rgb[(1 * 3 + 2) * 3 + 2] = 0x56;
  const auto path = std::filesystem::path(testing::TempDir()) / "render_round_trip.png";
  std::string error;
  ASSERT_TRUE(WritePng(image, path.string(), &error)) << error;

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.string().c_str())) << read.message;
  // The format is set between the two libpng calls because PNG_IMAGE_SIZE and the final read both
  // depend on it.
  read.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr)) << read.message;
  EXPECT_EQ(read.width, 3u);
  EXPECT_EQ(read.height, 2u);
  EXPECT_EQ(pixels, image.rgb);
  std::filesystem::remove(path);
}

TEST(WritePng, FailsWithReasonOnBadPathOrImage) {
  const Image image{2, 2, std::vector<uint8_t>(12, 0)};
  std::string error;
  EXPECT_FALSE(WritePng(image, "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(
      WritePng(Image{2, 2, std::vector<uint8_t>(5, 0)}, testing::TempDir() + "bad.png", &error));
  EXPECT_FALSE(error.empty());
  // The error pointer is optional: a null one must still give false.
  EXPECT_FALSE(WritePng(image, "/nonexistent-dir/x.png", nullptr));
}

}  // namespace
}  // namespace fn
