// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

Value I(int64_t n) { return Value::Integer(n); }
Value S(std::string s) { return Value::Character(std::move(s)); }

// Bytes just before and just after the 2000-cell colour page, where a scan
// that overran the page would find them: the mono memory below B800:0000,
// the wrap of B800's offsets, and the memory after the last cell.
void PlantBesideColourPage(ModelPc& pc, uint8_t c) {
  uint8_t* m = pc.Memory();
  for (uint16_t off = 0xFFF0; off != 0; off += 2) m[ModelPc::Linear(kColourSegment, off)] = c;
  for (uint16_t off = 0x7FF0; off < 0x8000; off += 2) m[ModelPc::Linear(kMonoSegment, off)] = c;
  for (uint16_t off = 4000; off < 4200; off += 2) m[ModelPc::Linear(kColourSegment, off)] = c;
}

class ScreenFieldsTest : public ::testing::Test {
 protected:
  Value Call(const char* name, std::vector<Value> args = {}) {
    return run.Call(name, std::move(args));
  }
  int Fnil(int row, int col) { return static_cast<int>(Call("FNIL", {I(row), I(col)}).integer); }
  std::string Defget(int row, int col) { return Call("FNDEFGET", {I(row), I(col)}).text; }
  std::string Curchr(int row, int col) { return Call("FNCURCHR", {I(row), I(col)}).text; }
  void Cell(int row, int col, uint8_t c) {
    pc.Memory()[ModelPc::Linear(pc.TextSegment(), static_cast<uint16_t>((row * 80 + col) * 2))] = c;
  }

  ModelPc pc;
  ProgramRun run{pc};
};

// Each case stands on its own row, with a stop character at column 0 so a
// scan cannot run on into the row above.
struct FieldCase {
  const char* name;
  std::string text;  // said at column 0
  int column;        // the position scanned from, on the same row
  int fnil;
  std::string defget;
};

TEST_F(ScreenFieldsTest, NumericFieldAndLabelledFieldLeftOfThePosition) {
  const std::vector<FieldCase> cases = {
      {"amount back to the colon", "Amount:  1,234.50", 17, 10, "234.50"},
      {"label, colon, blank, A B 1 2", "Name: AB12", 10, 2, "  AB12"},
      {"signs and point", "X-+.,09", 7, 6, "-+.,09"},
      {"position itself not examined", "X12", 2, 1, "    X1"},
      {"letter left of the position", "X12A", 4, 0, "  X12A"},
      {"colon left of the position", "X12:", 4, 0, "      "},
      {"box character left", "X12\xB3", 4, 0, "      "},
      {"code 127 stops, 126 is taken", "X\x7F~", 3, 0, "     ~"},
      {"seven and more: the nearest six", "XABCDEFGH", 9, 0, "CDEFGH"},
      {"box character ends the label",
       "\xC4"
       "AB",
       3, 0, "    AB"},
      {"blanks counted, stop at letter", "X 1  ", 5, 4, " X 1  "},
  };
  int row = 0;
  for (const FieldCase& c : cases) {
    pc.Say(row, 0, c.text);
    ++row;
  }
  // Results are asked for in a run whose earlier answers must not show.
  row = 0;
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fnil(row, c.column), c.fnil);
    EXPECT_EQ(Defget(row, c.column), c.defget);
    ++row;
  }
}

TEST_F(ScreenFieldsTest, ScanCrossesIntoTheRowAbove) {
  pc.Say(4, 75, "X1234");
  pc.Say(5, 0, "567");
  EXPECT_EQ(Fnil(5, 3), 7);
  EXPECT_EQ(Fnil(5, 0), 4);  // column 0 begins with column 79 of row 4
  EXPECT_EQ(Defget(5, 0), " X1234");
  EXPECT_EQ(Defget(5, 2), "123456");
  // A column above 79 reaches into the following row.
  EXPECT_EQ(Fnil(4, 83), 7);
  EXPECT_EQ(Curchr(4, 80), "5");
}

TEST_F(ScreenFieldsTest, CoordinatesUseTheirLowEightBits) {
  pc.Say(5, 0, "X12Q");
  EXPECT_EQ(Fnil(256 + 5, 256 + 3), 2);
  EXPECT_EQ(Defget(5 + 512, 3 + 256), "   X12");
  EXPECT_EQ(Curchr(256 + 5, 256 + 3), "Q");
  EXPECT_EQ(Call("FNCURCHR", {Value::Floating(5.9), Value::Floating(3.7)}).text, "Q");
  EXPECT_EQ(Call("FNCURCHR", {I(-251), I(3)}).text, "Q");  // -251 is FF05h, low byte 5
}

TEST_F(ScreenFieldsTest, CharacterAtThePosition) {
  pc.Say(7, 10, "Q");
  Cell(7, 11, 0x00);
  Cell(7, 12, 0xDB);
  EXPECT_EQ(Curchr(7, 10), "Q");
  EXPECT_EQ(Curchr(7, 9), " ");
  EXPECT_EQ(Curchr(7, 11), "");  // code 0 gives the empty text
  EXPECT_EQ(Curchr(7, 12), "\xDB");
  EXPECT_EQ(Curchr(7, 10), "Q");  // the zero of the call before does not stay
}

TEST_F(ScreenFieldsTest, ZeroCodeTakenByDefgetEndsItsText) {
  pc.Say(9, 0, "X:A B");
  Cell(9, 3, 0x00);
  EXPECT_EQ(Fnil(9, 5), 0);
  EXPECT_EQ(Defget(9, 5), "   A");  // "   A", NUL, "B": read up to the NUL
  EXPECT_EQ(Defget(9, 2), "      ");
}

TEST_F(ScreenFieldsTest, PageFollowsTheVideoModeOfEachCall) {
  pc.Say(1, 0, "X:C9");
  uint8_t* m = pc.Memory();
  const char mono[] = "Y:M77";
  for (int i = 0; i < 5; ++i)
    m[ModelPc::Linear(kMonoSegment, static_cast<uint16_t>((80 + i) * 2))] = mono[i];
  EXPECT_EQ(Curchr(1, 2), "C");
  EXPECT_EQ(Fnil(1, 4), 1);
  pc.SetVideoMode(0x87);  // mode 7, video memory kept
  EXPECT_EQ(Curchr(1, 2), "M");
  EXPECT_EQ(Fnil(1, 5), 2);
  EXPECT_EQ(Defget(1, 5), "   M77");
  pc.SetVideoMode(0x83);
  EXPECT_EQ(Curchr(1, 2), "C");
}

TEST_F(ScreenFieldsTest, MissingPositionReadsAsRowZeroColumnZero) {
  pc.Say(0, 0, "K");
  EXPECT_EQ(Call("FNCURCHR").text, "K");
  EXPECT_EQ(Call("FNIL").integer, 0);
  EXPECT_EQ(Call("FNDEFGET").text, "      ");
  EXPECT_EQ(Call("FNCURCHR", {S("5"), S("0")}).text, "K");
}

// A scan never reads before the page's first cell.
TEST_F(ScreenFieldsTest, ScanEndsAtTheFirstCellOfThePage) {
  PlantBesideColourPage(pc, '7');
  EXPECT_EQ(Fnil(0, 0), 0);
  EXPECT_EQ(Defget(0, 0), "      ");
  pc.Say(0, 0, "12X");
  EXPECT_EQ(Fnil(0, 2), 2);
  EXPECT_EQ(Defget(0, 2), "    12");
  // A blank page read from just past its last cell: every cell counts.
  pc.SetVideoMode(3);
  PlantBesideColourPage(pc, '7');
  EXPECT_EQ(Fnil(24, 80), 2000);
  EXPECT_EQ(Defget(24, 80), "      ");
}

// A long field counts every cell, wherever its stop stands: from any
// position, a letter at any cell before it ends the count there.
TEST_F(ScreenFieldsTest, LongFieldsCountEveryCellUpToTheirStop) {
  pc.SetVideoMode(3);
  for (int stop = 0; stop < 300; ++stop) {
    for (int from : {stop + 1, stop + 2, 450, 1999, 2000}) {
      if (from <= stop) continue;
      Cell(stop / 80, stop % 80, 'X');
      EXPECT_EQ(Fnil(from / 80, from % 80), from - stop - 1) << stop << " " << from;
      Cell(stop / 80, stop % 80, ' ');
    }
  }
}

TEST_F(ScreenFieldsTest, ScanEndsAtTheFirstCellOfTheMonoPage) {
  pc.SetVideoMode(7);
  uint8_t* m = pc.Memory();
  for (uint16_t off = 0xFFF0; off != 0; off += 2) m[ModelPc::Linear(kMonoSegment, off)] = '7';
  for (uint32_t a = 0xAFFF0; a < 0xB0000; a += 2) m[a] = '7';
  EXPECT_EQ(Fnil(24, 80), 2000);
  EXPECT_EQ(Fnil(0, 0), 0);
  EXPECT_EQ(Defget(0, 1), "      ");
}

// A position beyond the page's last cell reads nothing outside the page:
// such cells end a scan as a stop does and read as code 0 for FNCURCHR.
TEST_F(ScreenFieldsTest, PositionBeyondThePageReadsNothingOutsideIt) {
  PlantBesideColourPage(pc, '7');
  pc.Say(24, 72, "Total:99");
  struct Case {
    int row, col;
    int fnil;
    const char* defget;
    const char* curchr;
  };
  // clang-format off
  const Case cases[] = {
      {24, 80, 2, "    99", ""},  // left neighbour is (24, 79), inside the page
      {25, 0, 2, "    99", ""},
      {25, 1, 0, "      ", ""},
      {24, 255, 0, "      ", ""},
      {255, 255, 0, "      ", ""},
      {24, 79, 1, "     9", "9"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    EXPECT_EQ(Fnil(c.row, c.col), c.fnil);
    EXPECT_EQ(Defget(c.row, c.col), c.defget);
    EXPECT_EQ(Curchr(c.row, c.col), c.curchr);
  }
}

TEST_F(ScreenFieldsTest, CursorScanLinesAreTheBiosBytesUnmasked) {
  struct Case {
    uint8_t start, end;
  };
  const Case cases[] = {{0x06, 0x07}, {0x20, 0x07}, {0x0B, 0x0C}, {0x3F, 0x1F}, {0xFF, 0xFE}};
  for (const Case& c : cases) {
    pc.SetCursorShape(c.start, c.end);
    EXPECT_EQ(Call("FNCSCAN1").integer, c.start);
    EXPECT_EQ(Call("FNCSCAN2").integer, c.end);
  }
}

}  // namespace
}  // namespace fn
