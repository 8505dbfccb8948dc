// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "window/tests/window_fixture.h"

namespace fn::test {
namespace {

// Cells of a rectangle copied out of a page, row by row.
std::vector<uint8_t> Cells(const std::vector<uint8_t>& page, int top, int left, int bottom,
                           int right) {
  std::vector<uint8_t> out;
  // The right column is inclusive and a cell is two bytes, character then attribute, so a row ends
  // 2 past the offset of its last cell. Columns 10 to 19 give 20 bytes a row.
  for (int row = top; row <= bottom; ++row)
    out.insert(out.end(), page.begin() + static_cast<long>(At(row, left)),
               page.begin() + static_cast<long>(At(row, right) + 2));
  return out;
}

// The reverse of Cells: lays bytes taken row by row into a rectangle of the page. The cells must
// come from a rectangle of the same height and width, or the running index falls out of step with
// the rows.
void Put(std::vector<uint8_t>& page, int top, int left, int bottom, int right,
         const std::vector<uint8_t>& cells) {
  size_t i = 0;
  for (int row = top; row <= bottom; ++row)
    for (size_t b = At(row, left); b < At(row, right) + 2; ++b) page[b] = cells[i++];
}

// The background is snapshotted, then a window is drawn over part of it.
class WindowMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Pattern(0);
    background = s.Copy();
    // This must come before any Draw: the snapshot then equals background, from which the tests
    // build the strips they expect to be refilled.
    EXPECT_EQ(s.Window(0, 0, 0, 0, "S"), Value::Nil());
  }
  void Draw(int top, int left, int bottom, int right) {
    for (int row = top; row <= bottom; ++row)
      for (int col = left; col <= right; ++col) {
        // Codes 0xC9 to 0xCE never occur in Pattern, whose characters run from 0x30 to 0x7A, so a
        // window cell cannot pass for background. Neighbours differ as well: (5, 10) gets 0xCC and
        // (5, 11) gets 0xCD, both in attribute 0x24, so a shift by one column shows.
        s.Page()[At(row, col)] = static_cast<uint8_t>(0xC9 + (row + col) % 6);
        s.Page()[At(row, col) + 1] = static_cast<uint8_t>(0x1F + row);
      }
  }

  Screen s;
  std::vector<uint8_t> background;
};

TEST(WindowSnapshot, StartsAsQuestionMarksInAttribute3F) {
  Screen s;
  EXPECT_EQ(s.Snapshot(), std::vector<uint8_t>(kPageBytes, 0x3F));
  s.Pattern(3);
  const auto before = s.Copy();
  // No S has run on this screen, so the cell the window leaves is filled from the initial
  // snapshot.
  EXPECT_EQ(s.Window(5, 10, 5, 10, "R"), Value::Nil());
  EXPECT_EQ(s.pc.CharAt(5, 11), before[At(5, 10)]);
  EXPECT_EQ(s.pc.AttrAt(5, 11), before[At(5, 10) + 1]);
  EXPECT_EQ(s.pc.CharAt(5, 10), '?');
  EXPECT_EQ(s.pc.AttrAt(5, 10), 0x3F);
}

TEST(WindowSnapshot, TakesTheWholePageWhateverTheCoordinates) {
  const std::vector<std::vector<Value>> calls = {
      {Value::Nil(), Value::Nil(), Value::Nil(), Value::Nil(), S("S")},
      {I(10), I(20), I(5), I(3), S("S")},
      {I(300), I(255), I(999), I(-1), S("Snap")},
  };
  int salt = 0;
  for (const auto& args : calls) {
    Screen s;
    s.Pattern(++salt);
    // All of memory is kept, not just the page, so that a write anywhere else shows too.
    const auto memory = std::vector<uint8_t>(s.pc.Memory(), s.pc.Memory() + ModelPc::kMemorySize);
    EXPECT_EQ(s.run.Call("FNWINDOW", args), Value::Nil());
    EXPECT_EQ(s.Snapshot(), s.Copy());
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), s.pc.Memory())) << "S changed memory";
  }
  // With no parameters at all there is no action: the snapshot stays.
  Screen s;
  s.Pattern(9);
  s.run.Call("FNWINDOW", {});
  EXPECT_EQ(s.Snapshot(), std::vector<uint8_t>(kPageBytes, 0x3F));
}

TEST(WindowSnapshot, FollowsTheVideoMode) {
  Screen s;
  s.pc.SetVideoMode(7);
  s.Pattern(4);
  const auto mono = s.Copy();
  s.Window(0, 0, 0, 0, "S");
  EXPECT_EQ(s.Snapshot(), mono);
  // A move in mode 7 works on the mono page and leaves the colour page.
  const auto colour =
      std::vector<uint8_t>(s.pc.Memory() + ModelPc::Linear(kColourSegment, 0),
                           s.pc.Memory() + ModelPc::Linear(kColourSegment, kPageBytes));
  // Written after the snapshot was taken, so the refill of (3, 3) has to bring back the cell in
  // mono and not the W.
  s.Page()[At(3, 3)] = 'W';
  s.Window(3, 3, 3, 3, "D");
  EXPECT_EQ(s.pc.CharAt(4, 3), 'W');
  EXPECT_EQ(s.pc.CharAt(3, 3), mono[At(3, 3)]);
  EXPECT_TRUE(
      std::equal(colour.begin(), colour.end(), s.pc.Memory() + ModelPc::Linear(kColourSegment, 0)));
}

TEST_F(WindowMoverTest, OneCellWindowMovedRight) {
  Draw(5, 10, 5, 10);
  auto expect = s.Copy();
  // The target cell is set first, because the lines after it overwrite the source cell in the same
  // vector.
  expect[At(5, 11)] = expect[At(5, 10)];
  expect[At(5, 11) + 1] = expect[At(5, 10) + 1];
  expect[At(5, 10)] = background[At(5, 10)];
  expect[At(5, 10) + 1] = background[At(5, 10) + 1];
  s.Window(5, 10, 5, 10, "R");
  EXPECT_EQ(s.Copy(), expect);
}

TEST_F(WindowMoverTest, FiveRowWindowMovedDown) {
  Draw(5, 10, 9, 19);
  const auto drawn = s.Copy();
  auto expect = drawn;
  Put(expect, 6, 10, 10, 19, Cells(drawn, 5, 10, 9, 19));
  Put(expect, 5, 10, 5, 19, Cells(background, 5, 10, 5, 19));
  // Source and target share rows 6 to 9. A copy from the top row down would overwrite row 6 before
  // reading it and repeat row 5 all the way; the characters, which differ from row to row, would
  // show that.
  s.Window(5, 10, 9, 19, "D");
  EXPECT_EQ(s.Copy(), expect);
}

TEST_F(WindowMoverTest, EachDirectionShiftsAndRefillsItsStrip) {
  // The strip is the edge the window moves away from. For L, columns 30 to 44 become 29 to 43,
  // which uncovers column 44 in rows 8 to 12.
  struct Case {
    const char* letter;
    int dr, dc;      // where the window goes
    int t, l, b, r;  // the strip refilled from the snapshot
  };
  // Window rows 8 to 12, columns 30 to 44.
  const Case cases[] = {
      {"L", 0, -1, 8, 44, 12, 44},
      {"R", 0, 1, 8, 30, 12, 30},
      {"U", -1, 0, 12, 30, 12, 44},
      {"D", 1, 0, 8, 30, 8, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    // Puts back the page that the previous case moved. The snapshot from SetUp serves all four
    // cases.
    s.Show(background);
    Draw(8, 30, 12, 44);
    const auto drawn = s.Copy();
    auto expect = drawn;
    Put(expect, 8 + c.dr, 30 + c.dc, 12 + c.dr, 44 + c.dc, Cells(drawn, 8, 30, 12, 44));
    Put(expect, c.t, c.l, c.b, c.r, Cells(background, c.t, c.l, c.b, c.r));
    s.Window(8, 30, 12, 44, c.letter);
    EXPECT_EQ(s.Copy(), expect);
  }
}

TEST_F(WindowMoverTest, RightThenLeftBringsTheWindowBack) {
  Draw(3, 50, 7, 60);
  const auto drawn = s.Copy();
  s.Window(3, 50, 7, 60, "R");
  // The call takes the window where it now stands, so the columns are one higher than in the first
  // call.
  s.Window(3, 51, 7, 61, "L");
  auto expect = drawn;
  // Column 61 was never drawn on, so it holds background in drawn already: the page must come back
  // exactly as it was.
  Put(expect, 3, 61, 7, 61, Cells(background, 3, 61, 7, 61));
  EXPECT_EQ(s.Copy(), expect);
}

TEST_F(WindowMoverTest, OnlyTheFirstCharacterOfTheActionCounts) {
  Draw(5, 10, 6, 12);
  const auto drawn = s.Copy();
  s.Window(5, 10, 6, 12, "Right");
  auto moved = s.Copy();
  s.Show(drawn);
  s.Window(5, 10, 6, 12, "R");
  EXPECT_EQ(s.Copy(), moved);
  // Rules out that the two calls agree only because neither moved anything.
  EXPECT_NE(moved, drawn);

  // Nothing happens for these; "S" among them would change the snapshot.
  s.Show(drawn);
  // \xD2 is R with its high bit set, and I('R') is the number 82, not a text.
  const std::vector<Value> nothing = {S("r"),       S(""),  S("x"),
                                      S(" R"),      S("s"), S("\xD2"),
                                      Value::Nil(), I('R'), Value::Logical(true)};
  const auto memory = std::vector<uint8_t>(s.pc.Memory(), s.pc.Memory() + ModelPc::kMemorySize);
  for (const Value& action : nothing) {
    SCOPED_TRACE(ToLiteral(action));
    EXPECT_EQ(s.Window(5, 10, 6, 12, action), Value::Nil());
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), s.pc.Memory()));
    EXPECT_EQ(s.Snapshot(), background);
  }
}

TEST_F(WindowMoverTest, CoordinatesAreTakenModulo256) {
  Draw(5, 1, 6, 3);
  const auto drawn = s.Copy();
  s.Window(5, 1, 6, 3, "L");
  const auto small = s.Copy();
  EXPECT_NE(small, drawn);
  s.Show(drawn);
  s.Window(256 + 5, 257, 512 + 6, 259, "L");
  EXPECT_EQ(s.Copy(), small);
  s.Show(drawn);
  // 5.7 counts as 5 and 257.2 as 257, which is 1 modulo 256. 6 - 65536 is -65530, and since 65536
  // is a multiple of 256 it comes down to 6. The call is again rows 5 to 6, columns 1 to 3.
  s.run.Call("FNWINDOW",
             {Value::Floating(5.7), Value::Floating(257.2), I(6 - 65536), I(3), S("L")});
  EXPECT_EQ(s.Copy(), small);
}

// A move is made only when the rectangle lies inside the page and stays
// there after the move; every other call touches no memory and leaves the
// snapshot as it was.
TEST_F(WindowMoverTest, MovesOverAnEdgeOrOutsideThePageDoNothing) {
  // Some rectangles would fit only after the move: row 25 with U would end on row 24, column 80
  // with L on column 79. They still do nothing, as the start must lie inside the page too. The
  // last two have left or top just one more than right or bottom, a width or height of 0.
  struct Case {
    int t, l, b, r;
    const char* letter;
  };
  // clang-format off
  const Case cases[] = {
      {5, 0, 9, 10, "L"},     {5, 69, 9, 79, "R"},    {0, 10, 4, 20, "U"},
      {20, 10, 24, 20, "D"},  {0, 0, 24, 79, "L"},    {0, 0, 24, 79, "R"},
      {0, 0, 24, 79, "U"},    {0, 0, 24, 79, "D"},    {5, 10, 25, 20, "U"},
      {5, 10, 200, 20, "L"},  {5, 10, 9, 80, "L"},    {5, 10, 9, 255, "D"},
      {30, 10, 40, 20, "U"},  {5, 100, 9, 120, "L"},  {9, 10, 5, 20, "D"},
      {5, 20, 9, 10, "R"},    {24, 79, 0, 0, "U"},    {255, 255, 255, 255, "L"},
      {5, 1, 9, 0, "L"},      {1, 5, 0, 9, "U"},
  };
  // clang-format on
  Draw(5, 10, 9, 20);
  // One copy serves all cases, because each must leave memory as it found it. The window drawn
  // above makes the page differ from the snapshot, so a strip refilled there by mistake would
  // show.
  const auto memory = std::vector<uint8_t>(s.pc.Memory(), s.pc.Memory() + ModelPc::kMemorySize);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.t << "," << c.l << "," << c.b << "," << c.r << " " << c.letter);
    EXPECT_EQ(s.Window(c.t, c.l, c.b, c.r, c.letter), Value::Nil());
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), s.pc.Memory()));
    EXPECT_EQ(s.Snapshot(), background);
  }
}

TEST_F(WindowMoverTest, MovesUpToTheEdgesOfThePage) {
  // The closest starts that still allow a move: column 1 going to 0, column 78 to 79, row 1 to 0
  // and row 23 to 24.
  struct Case {
    int t, l, b, r;
    const char* letter;
    int dr, dc;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, 24, 40, "L", 0, -1},  {0, 40, 24, 78, "R", 0, 1},
      {1, 0, 12, 79, "U", -1, 0},  {12, 0, 23, 79, "D", 1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    s.Show(background);
    Draw(c.t, c.l, c.b, c.r);
    const auto drawn = s.Copy();
    s.Window(c.t, c.l, c.b, c.r, c.letter);
    const auto now = s.Copy();
    // Only the window at its new place is compared here, not the strip it left.
    EXPECT_EQ(Cells(now, c.t + c.dr, c.l + c.dc, c.b + c.dr, c.r + c.dc),
              Cells(drawn, c.t, c.l, c.b, c.r));
  }
}

}  // namespace
}  // namespace fn::test
