// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "window/tests/window_fixture.h"

namespace fn::test {
namespace {

// Scrolls a band of rows on a modelled screen through FNSCROLL and compares the whole page with
// one built by hand. Before each test the page gets a pattern and is copied; an expected page
// starts as that copy, and Band rewrites the rows that must change. Band reads from the copy and
// not from the page being built, so its calls for different rows can come in any order.
class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Pattern(0);
    before = s.Copy();
  }
  Value Scroll(std::vector<Value> args) { return s.run.Call("FNSCROLL", std::move(args)); }
  // The page as it was, with row `to` of columns 2 to 78 taken from row
  // `from` (or blanked when from is -1).
  void Band(std::vector<uint8_t>& page, int to, int from) {
    for (int c = 2; c <= 78; ++c) {
      page[At(to, c)] = from < 0 ? 0x20 : before[At(from, c)];
      page[At(to, c) + 1] = from < 0 ? 0x07 : before[At(from, c) + 1];
    }
  }

  Screen s;
  std::vector<uint8_t> before;
};

TEST_F(ScrollTest, UpByOneOnRowsFiveToTwenty) {
  auto expect = before;
  for (int row = 5; row <= 19; ++row) Band(expect, row, row + 1);
  Band(expect, 20, -1);
  EXPECT_EQ(Scroll({S("U"), I(5), I(20), I(1)}), Value::Nil());
  EXPECT_EQ(s.Copy(), expect);  // columns 0, 1, 79 and the other rows kept
}

TEST_F(ScrollTest, DownByOneOnRowsFiveToTwenty) {
  auto expect = before;
  for (int row = 6; row <= 20; ++row) Band(expect, row, row - 1);
  Band(expect, 5, -1);
  EXPECT_EQ(Scroll({S("D"), I(5), I(20), I(1)}), Value::Nil());
  EXPECT_EQ(s.Copy(), expect);
}

TEST_F(ScrollTest, ByThreeAndModulo256) {
  auto expect = before;
  for (int row = 5; row <= 17; ++row) Band(expect, row, row + 3);
  for (int row = 18; row <= 20; ++row) Band(expect, row, -1);
  // The numbers come down to 5, 20 and 3: 261 modulo 256 is 5, 20.9 loses its fraction, and 515
  // modulo 256 is 3. So row 5 takes row 8, row 17 takes row 20, and rows 18 to 20 go blank.
  Scroll({S("Up"), I(256 + 5), Value::Floating(20.9), I(512 + 3)});
  EXPECT_EQ(s.Copy(), expect);
}

TEST_F(ScrollTest, CountZeroBlanksTheBand) {
  auto expect = before;
  for (int row = 5; row <= 20; ++row) Band(expect, row, -1);
  const std::vector<std::vector<Value>> calls = {
      {S("U"), I(5), I(20), I(0)},
      {S("D"), I(5), I(20), I(0)},
      {S("D"), I(5), I(20)},             // missing count reads as 0
      {S("Down"), I(5), I(20), S("3")},  // so does a text
      {S("U"), I(5), I(20), I(256)},     // low eight bits
  };
  for (const auto& args : calls) {
    // Without this the band would still be blank from the call before, and a call that did nothing
    // would pass.
    s.Show(before);
    Scroll(args);
    EXPECT_EQ(s.Copy(), expect);
  }
}

TEST_F(ScrollTest, OtherLettersScrollNothing) {
  // \xD5 is U with its high bit set; I('U') is the number 85, not a text.
  const std::vector<Value> letters = {S("u"),       S("d"),  S(""),
                                      S("x"),       S(" U"), S("\xD5"),
                                      Value::Nil(), I('U'),  Value::Logical(true)};
  for (const Value& letter : letters) {
    SCOPED_TRACE(ToLiteral(letter));
    EXPECT_EQ(Scroll({letter, I(5), I(20), I(1)}), Value::Nil());
    EXPECT_EQ(s.Copy(), before);
  }
  Scroll({});
  EXPECT_EQ(s.Copy(), before);
}

TEST_F(ScrollTest, CursorStays) {
  s.pc.SetCursor(12, 40);
  Scroll({S("U"), I(5), I(20), I(2)});
  EXPECT_EQ(s.pc.ReadCursor(0).row, 12);
  EXPECT_EQ(s.pc.ReadCursor(0).column, 40);
}

}  // namespace
}  // namespace fn::test
