// SPDX-License-Identifier: MIT
// The terminal writer: only what changed goes out, each attribute and colour
// only when it differs from the one in force, the cursor shown or hidden
// once. Control strings are spelled out readably: <r,c> a move, F/B a
// colour, N normal, D bold, U underline, R reverse, H/S the cursor.
#include <gtest/gtest.h>

#include <string>

#include "host/colours.h"
#include "host/term_writer.h"

namespace fn::host {
namespace {

TermStrings Readable(int colours) {
  TermStrings t;
  t.colours = colours;
  t.move = [](int r, int c) { return "<" + std::to_string(r) + "," + std::to_string(c) + ">"; };
  t.foreground = [](int c) { return "F" + std::to_string(c) + ";"; };
  t.background = [](int c) { return "B" + std::to_string(c) + ";"; };
  t.normal = "N";
  t.bold = "D";
  t.underline = "U";
  t.reverse = "R";
  t.hideCursor = "H";
  t.showCursor = "S";
  return t;
}

TermImage Image(int rows, int columns, const std::u32string& glyphs, uint8_t fg = 7,
                uint8_t bg = 0) {
  TermImage image;
  image.rows = rows;
  image.columns = columns;
  for (char32_t g : glyphs) image.cells.push_back(TermCell{g, fg, bg, false});
  return image;
}

TEST(TermWriter, SendsOnlyWhatChanged) {
  TermWriter w(Readable(16));
  TermImage image = Image(2, 3, U"abcdef");
  EXPECT_EQ(w.Update(image), "<0,0>NF7;B0;abc<1,0>defH");
  EXPECT_EQ(w.Update(image), "");  // nothing changed: nothing at all

  image.At(1, 1).glyph = U'X';
  EXPECT_EQ(w.Update(image, 0, 1), "");  // told that only row 0 may differ
  EXPECT_EQ(w.Update(image, 1, 2), "<1,1>X");
  image.At(1, 1).glyph = U'e';
  EXPECT_EQ(w.Update(image), "<1,1>e");
  image.At(1, 1).glyph = U'X';
  EXPECT_EQ(w.Update(image), "<1,1>X");
  // Two cells apart in one row: a move for each run; a new colour once.
  image.At(0, 0) = TermCell{U'1', 14, 1, false};
  image.At(0, 1) = TermCell{U'2', 14, 1, false};
  image.At(1, 2).glyph = U'═';
  EXPECT_EQ(w.Update(image), "<0,0>F11;B4;12<1,2>F7;B0;\xE2\x95\x90");
  // The cursor shown where the PC has it, then hidden again.
  image.cursor = {{1, 0}};
  EXPECT_EQ(w.Update(image), "<1,0>S");
  EXPECT_EQ(w.Update(image), "");
  image.cursor.reset();
  EXPECT_EQ(w.Update(image), "H");
  // Unknown contents: everything again.
  w.Invalidate();
  EXPECT_EQ(w.Update(image), "<0,0>NF11;B4;12F7;B0;c<1,0>dX\xE2\x95\x90H");
}

// Show centres the page on a larger terminal; a write to the page later
// goes to its cell there.
TEST(TermWriter, ShowCentresThePageAndUpdatesItThere) {
  ModelPc pc;
  pc.SetCursorShape(0x20, 0);  // hidden
  TermWriter w(Readable(16));
  EXPECT_FALSE(w.Show(pc, 82, 27).empty());
  pc.WriteByte(pc.TextSegment(), static_cast<uint16_t>((2 * 80 + 3) * 2), 'X');
  EXPECT_EQ(w.Show(pc, 82, 27), "<3,4>X");
}

TEST(TermWriter, AttributesOffOnlyByNormalThenTheRestAgain) {
  TermWriter w(Readable(8));  // bright foregrounds bold
  TermImage image = Image(1, 4, U"abcd");
  image.At(0, 1).fg = 15;
  image.At(0, 2).underline = true;
  image.At(0, 3).underline = true;
  image.At(0, 3).fg = 9;
  EXPECT_EQ(w.Update(image), "<0,0>NF7;B0;aDbNUF7;B0;cDF4;dH");
}

TEST(TermWriter, AttributesAndColoursOnEveryKindOfTerminal) {
  struct Case {
    const char* what;
    int colours;
    TermCell cell;
    std::string expected;
  } cases[] = {
      {"8 colours: bright yellow on blue is bold", 8, {U'a', 14, 1, false}, "<0,0>NDF3;B4;aH"},
      {"16 colours: the bright colour itself", 16, {U'a', 14, 1, false}, "<0,0>NF11;B4;aH"},
      {"256 colours: the nearest of the palette",
       256,
       {U'a', 6, 0, false},
       "<0,0>NF" + std::to_string(ForegroundOn(6, 256).colour) + ";B16;aH"},
      {"direct colour: brown as RGB",
       1 << 24,
       {U'a', 6, 0, true},
       "<0,0>NUF" + std::to_string(0xAA5500) + ";B0;aH"},
      {"no colours: a background shows reversed", 0, {U'a', 15, 7, false}, "<0,0>NDRaH"},
      {"no colours: black on black is plain", 0, {U'a', 7, 0, false}, "<0,0>NaH"},
  };
  for (const Case& c : cases) {
    TermWriter w(Readable(c.colours));
    TermImage image = Image(1, 1, U"a");
    image.cells[0] = c.cell;
    EXPECT_EQ(w.Update(image), c.expected) << c.what;
  }
}

TEST(TermWriter, AfterTheLastColumnTheCursorIsMovedAgain) {
  TermWriter w(Readable(16));
  TermImage image = Image(2, 2, U"abcd");
  w.Update(image);
  image.At(0, 1).glyph = U'X';
  image.At(1, 0).glyph = U'Y';
  EXPECT_EQ(w.Update(image), "<0,1>X<1,0>Y");
  EXPECT_EQ(w.Leave(), "NS");
}

}  // namespace
}  // namespace fn::host
