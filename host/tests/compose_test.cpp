// SPDX-License-Identifier: MIT
#include "host/compose.h"

#include <gtest/gtest.h>

#include "host/colours.h"

namespace fn::host {
namespace {

void Put(ModelPc& pc, int row, int column, uint8_t ch, uint8_t attr) {
  const uint16_t off = static_cast<uint16_t>((row * pc.Columns() + column) * 2);
  pc.WriteByte(pc.TextSegment(), off, ch);
  pc.WriteByte(pc.TextSegment(), static_cast<uint16_t>(off + 1), attr);
}

TEST(Compose, ShowsTheTextPageInItsColours) {
  ModelPc pc;
  Put(pc, 0, 0, 0xC9, 0x1E);    // ╔ yellow on blue
  Put(pc, 3, 10, 0x01, 0x9E);   // ☺ with the blink bit: bright background
  Put(pc, 24, 79, 0xDB, 0x4F);  // █ in the last cell
  TermImage img = Compose(pc, 100, 30);
  ASSERT_FALSE(img.tooSmall);
  EXPECT_EQ(img.columns, 100);
  EXPECT_EQ(img.At(0, 0), (TermCell{U'\u2554', 14, 1, false}));
  EXPECT_EQ(img.At(3, 10), (TermCell{U'\u263A', 14, 9, false}));
  EXPECT_EQ(img.At(24, 79), (TermCell{U'\u2588', 15, 4, false}));
  EXPECT_EQ(img.At(1, 1), (TermCell{U' ', 7, 0, false}));   // a blank page is grey on black
  EXPECT_EQ(img.At(25, 0), (TermCell{U' ', 7, 0, false}));  // beyond the page: blank
  EXPECT_EQ(img.RowText(0).substr(0, 4), "\u2554 ");
}

// On a larger terminal the page stands in the middle, the rest black as
// the PC's border; its cells and cursor move with it, also when only part
// of the page is composed again.
TEST(Compose, CentredThePageAndItsCursorMoveIntoTheMiddle) {
  ModelPc pc;
  Put(pc, 0, 0, 'A', 0x1E);
  Put(pc, 24, 79, 'Z', 0x4F);
  pc.SetCursor(3, 5);
  TermImage img = Compose(pc, 101, 31, PagePlace::Centred);
  ASSERT_FALSE(img.tooSmall);
  EXPECT_EQ(img.pageTop, 3);
  EXPECT_EQ(img.pageLeft, 10);
  EXPECT_EQ(img.At(3, 10), (TermCell{U'A', 14, 1, false}));
  EXPECT_EQ(img.At(27, 89), (TermCell{U'Z', 15, 4, false}));
  for (const auto& [r, c] : {std::pair{0, 0}, {2, 10}, {3, 9}, {27, 90}, {28, 89}, {30, 100}})
    EXPECT_EQ(img.At(r, c), (TermCell{U' ', 7, 0, false})) << r << "," << c;
  ASSERT_TRUE(img.cursor.has_value());
  EXPECT_EQ(*img.cursor, std::make_pair(6, 15));
  Put(pc, 1, 2, 'Q', 0x07);
  RecomposeText(pc, img, 82, 83);
  EXPECT_EQ(img.At(4, 12).glyph, U'Q');
  EXPECT_EQ(img.At(1, 2).glyph, U' ');
  // Exactly the page's size, and top-left: no offset.
  EXPECT_EQ(Compose(pc, 80, 25, PagePlace::Centred).pageLeft, 0);
  EXPECT_EQ(Compose(pc, 101, 31).At(0, 0).glyph, U'A');
}

TEST(Compose, MonochromeModeUsesTheMonochromeAttributes) {
  ModelSettings s;
  s.mode = 7;
  ModelPc pc(s);
  Put(pc, 0, 0, 'A', 0x70);  // reverse
  Put(pc, 0, 1, 'B', 0x01);  // underline
  Put(pc, 0, 2, 'C', 0x0F);  // bright
  Put(pc, 0, 3, 'D', 0x00);  // invisible
  TermImage img = Compose(pc, 80, 25);
  EXPECT_EQ(img.At(0, 0), (TermCell{U'A', 0, 7, false}));
  EXPECT_EQ(img.At(0, 1), (TermCell{U'B', 7, 0, true}));
  EXPECT_EQ(img.At(0, 2), (TermCell{U'C', 15, 0, false}));
  EXPECT_EQ(img.At(0, 3).fg, img.At(0, 3).bg);
}

TEST(Compose, ATerminalTooSmallForTheModeGetsAMessage) {
  ModelPc pc;
  Put(pc, 0, 0, 'X', 0x07);
  TermImage img = Compose(pc, 79, 25);
  EXPECT_TRUE(img.tooSmall);
  EXPECT_EQ(img.RowText(0).rfind("This terminal is 79 x 25.", 0), 0u);
  EXPECT_EQ(img.RowText(1).rfind("fnrun needs 80 x 25", 0), 0u);
  EXPECT_FALSE(img.cursor.has_value());
  EXPECT_TRUE(Compose(pc, 80, 24).tooSmall);

  ModelSettings forty;
  forty.mode = 1;
  ModelPc narrow(forty);
  EXPECT_FALSE(Compose(narrow, 40, 25).tooSmall);  // a 40-column mode needs 40
  // A message never writes beyond a tiny terminal.
  TermImage tiny = Compose(pc, 5, 2);
  EXPECT_EQ(tiny.cells.size(), 10u);
}

TEST(Compose, CursorStandsWhereTheBiosHasIt) {
  ModelPc pc;
  pc.SetCursor(4, 12);
  auto img = Compose(pc, 80, 25);
  ASSERT_TRUE(img.cursor.has_value());
  EXPECT_EQ(*img.cursor, std::make_pair(4, 12));
  pc.SetCursorShape(0x20, 0x07);  // hidden
  EXPECT_FALSE(Compose(pc, 80, 25).cursor.has_value());
}

// Brought up to date where the page was written, an image is what a whole
// composing gives; cells outside the range given keep what they showed.
TEST(Compose, RecomposingTheWrittenCellsMatchesAWholeComposing) {
  ModelPc pc;
  TermImage img = Compose(pc, 80, 25);
  pc.TakeDisplayWrites();
  Put(pc, 3, 79, 'A', 0x1E);
  Put(pc, 4, 0, 'B', 0x4F);
  pc.SetCursor(7, 9);
  const ModelPc::VideoWrites w = pc.TakeDisplayWrites();
  const uint32_t page = ModelPc::Linear(pc.TextSegment(), 0);
  EXPECT_EQ(w.first, page + (3 * 80 + 79) * 2);
  EXPECT_EQ(w.end, page + (4 * 80 + 0) * 2 + 2);
  RecomposeText(pc, img, static_cast<int>(w.first - page) / 2,
                static_cast<int>(w.end - page + 1) / 2);
  const TermImage whole = Compose(pc, 80, 25);
  EXPECT_EQ(img.cells, whole.cells);
  EXPECT_EQ(img.cursor, whole.cursor);
  Put(pc, 10, 10, 'C', 0x07);
  RecomposeText(pc, img, 0, 10 * 80);
  EXPECT_EQ(img.At(10, 10).glyph, U' ');
  EXPECT_EQ(pc.TakeDisplayWrites().first, page + (10 * 80 + 10) * 2);
  EXPECT_EQ(pc.TakeDisplayWrites().first, pc.TakeDisplayWrites().end);  // taken: empty
}

TEST(Compose, Mode4PictureIsScaledIntoHalfBlocks) {
  ModelSettings s;
  s.mode = 4;
  ModelPc pc(s);
  // Top half of the picture in colour 3, bottom half in colour 1, and the
  // left quarter of the top half in colour 2.
  for (int y = 0; y < 200; ++y) {
    const uint32_t line = 0xB8000 + (y & 1) * 0x2000 + (y >> 1) * 80;
    for (int b = 0; b < 80; ++b) pc.Memory()[line + b] = y < 100 ? (b < 20 ? 0xAA : 0xFF) : 0x55;
  }
  TermImage img = Compose(pc, 80, 25);
  ASSERT_FALSE(img.tooSmall);
  // 25 rows give 50 half rows; 4:3 makes it 66 columns, centred.
  const int left = (80 - 66) / 2;
  EXPECT_EQ(img.At(5, left - 1), (TermCell{U' ', 7, 0, false}));  // outside the picture
  EXPECT_EQ(img.At(5, left + 40).bg, kMode4Colours[3]);
  EXPECT_EQ(img.At(5, left + 5).bg, kMode4Colours[2]);
  EXPECT_EQ(img.At(20, left + 5).bg, kMode4Colours[1]);
  // Where the two halves meet, one row shows white over cyan with ▀.
  bool seam = false;
  for (int r = 0; r < 25; ++r) {
    const TermCell& c = img.At(r, left + 40);
    if (c.glyph == U'\u2580' && c.fg == kMode4Colours[3] && c.bg == kMode4Colours[1]) seam = true;
  }
  EXPECT_TRUE(seam);
  EXPECT_EQ(img.At(11, left + 40), (TermCell{U' ', kMode4Colours[3], kMode4Colours[3], false}));
  EXPECT_EQ(img.At(13, left + 40).bg, kMode4Colours[1]);

  // For a terminal of more rows than the PC's 25, the last row says that a
  // key goes on, and the picture keeps its shape in the rows above; at 25
  // the picture is as it is for any screen.
  const TermImage shown = Compose(pc, 80, 26, PagePlace::Centred);
  EXPECT_NE(shown.RowText(25).find(kPictureHint), std::string::npos) << shown.RowText(25);
  EXPECT_EQ(shown.At(23, left + 40).bg, kMode4Colours[1]);
  EXPECT_EQ(shown.At(5, left - 1), (TermCell{U' ', 7, 0, false}));
  EXPECT_EQ(shown.At(5, left + 5).bg, kMode4Colours[2]);
  EXPECT_EQ(Compose(pc, 80, 25, PagePlace::Centred).cells, img.cells);

  // Back in text mode the page shows again.
  pc.SetVideoMode(2);
  EXPECT_EQ(Compose(pc, 80, 25).At(5, 40), (TermCell{U' ', 7, 0, false}));
}

TEST(Colours, ExactWhereTheTerminalCanNearestOtherwise) {
  // Direct colour: the PC's own RGB.
  EXPECT_EQ(ForegroundOn(6, 1 << 24).colour, 0xAA5500);  // brown
  // 256 colours: the nearest fixed entry; brown is (175, 95, 0).
  EXPECT_EQ(ForegroundOn(6, 256).colour, 130);
  EXPECT_EQ(BackgroundOn(1, 256), 19);  // (0, 0, 175)
  EXPECT_EQ(BackgroundOn(15, 256), 231);
  // 16 colours: ANSI order, red and blue swapped.
  EXPECT_EQ(ForegroundOn(1, 16).colour, 4);
  EXPECT_EQ(ForegroundOn(12, 16).colour, 9);
  // 8 colours: bright foregrounds bold.
  EXPECT_EQ(ForegroundOn(14, 8).colour, 3);
  EXPECT_TRUE(ForegroundOn(14, 8).bold);
  EXPECT_EQ(BackgroundOn(9, 8), 4);
}

}  // namespace
}  // namespace fn::host
