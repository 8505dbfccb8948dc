// SPDX-License-Identifier: MIT
// FNVIEW's entry and exit and the drawing of a page, read back from video
// memory of the modelled PC.
#include <algorithm>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace fn::viewer_test {
namespace {

// size bytes of lines of 63 characters and a line feed.
std::string Lines(size_t size) {
  // Whole lines of 64 bytes are added until the size is reached or passed, so the last one can
  // overshoot.
  std::string s;
  while (s.size() < size) s += std::string(63, 'r') + "\n";
  // The cut gives the exact size, often in the middle of a line: 3000 bytes are 46 whole lines and
  // 56 more characters with no line feed, while 10240 are exactly 160 lines.
  s.resize(size);
  return s;
}

// Column i holds the digit i % 10, so the first character of a drawn row tells how far the view
// has moved sideways, up to multiples of ten.
std::string Digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

TEST(ViewerEntry, BeepsOnceBeforeTheFirstPageAndAgainForAShortFile) {
  struct Case {
    size_t size;
    // One beep belongs to the entry, and one more comes when the first read of 10240 bytes falls
    // short: 10239 bytes give 2, 10240 give 1.
    size_t beepsAtFirstPage;
  } cases[] = {{3000, 2}, {10239, 2}, {10240, 1}, {20000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Session s;
    s.Write("R.TXT", Lines(c.size));
    EXPECT_EQ(s.View("R.TXT", {Esc()}), Value::Logical(true));
    // The single Esc means one wait for a key and so one sight; the assertion guards the index
    // below.
    ASSERT_EQ(s.sights.size(), 1u);
    EXPECT_EQ(s.sights[0].beeps, c.beepsAtFirstPage);
    // Leaving adds one beep of its own, whatever the size of the file.
    EXPECT_EQ(s.Beeps(), c.beepsAtFirstPage + 1);
    // 3E is the DOS call that closes a handle, and it has to be the last request made.
    EXPECT_EQ(s.pc.DosRequests().back(), "3E 5");
    EXPECT_EQ(s.pc.Files().OpenCount(), 0);
  }
}

TEST(ViewerEntry, CapitalQLeavesToo) {
  Session s;
  s.Write("R.TXT", "text\n");
  EXPECT_EQ(s.View("R.TXT", {Char('Q')}), Value::Logical(true));
  // No Esc follows the Q, so the viewer must have left on that key alone.
  EXPECT_EQ(s.pc.KeysLeft(), 0u);
}

TEST(ViewerEntry, FailuresBeepOnceAnswerFalseAndDrawNothing) {
  struct Case {
    const char* what;
    Value parameter;
    // The DOS requests expected, in order. Of these cases the missing file alone gets as far as an
    // open (3D); the name of 60 + 4 = 64 characters is refused before DOS is asked.
    std::vector<std::string> requests;
  } cases[] = {
      {"missing file", Value::Character("MISSING.TXT"), {"3D MISSING.TXT"}},
      {"no text", Value::Integer(5), {}},
      {"no parameter", Value::Nil(), {}},
      {"name of 64 characters", Value::Character(std::string(60, 'A') + ".TXT"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    // Row 10 lies inside the area a page would cover, so a page drawn or cleared by mistake would
    // change this text and the comparison below would fail.
    s.pc.Say(10, 0, "the application's own screen");
    const Window before = s.Now();
    EXPECT_EQ(s.ViewWith(c.parameter, {Esc()}), Value::Logical(false));
    EXPECT_EQ(s.Beeps(), 1u);
    EXPECT_EQ(s.Now(), before);
    EXPECT_EQ(s.pc.DosRequests(), c.requests);
    EXPECT_EQ(s.pc.KeysLeft(), 1u);  // no key was read
  }
}

TEST(ViewerEntry, GraphicsModeIsRefusedWithTheFileClosedAgain) {
  Session s(4);
  s.Write("R.TXT", "text\n");
  EXPECT_EQ(s.View("R.TXT", {Esc()}), Value::Logical(false));
  EXPECT_EQ(s.pc.DosOutput(), (std::vector<std::string>{"UNSUPPORTED VIDEO MODE"}));
  // The open comes before the refusal, so the handle must be given back; no seek or read stands
  // between the two.
  EXPECT_EQ(s.pc.DosRequests(), (std::vector<std::string>{"3D R.TXT", "3E 5"}));
  EXPECT_EQ(s.Beeps(), 1u);
  EXPECT_EQ(s.pc.KeysLeft(), 1u);
}

TEST(ViewerEntry, EmptyFileShowsABlankWindowInTheCurrentAttribute) {
  Session s;
  s.Write("E.TXT", "");
  ASSERT_EQ(s.View("E.TXT", {Esc()}), Value::Logical(true));
  const Window w = s.sights[0].window;
  EXPECT_EQ(w.chars, std::vector<uint8_t>(80 * 21, ' '));
  // Blank cells take the viewer's attribute as well, so the window is painted even where there is
  // no text.
  EXPECT_EQ(w.attrs, std::vector<uint8_t>(80 * 21, 0x1E));
  EXPECT_EQ(s.sights[0].beeps, 2u);
}

TEST(ViewerEntry, TheRowsAroundTheWindowAreNeverTouched) {
  Session s;
  std::string text;
  // Lines of 120 characters run past the right edge and 40 of them more than fill the 21 rows, so
  // drawing too far in either direction would reach the rows checked below.
  for (int i = 0; i < 40; ++i) text += Digits(120) + "\n";
  s.Write("R.TXT", text);
  s.pc.Say(2, 0, "title row");
  s.pc.Say(24, 0, "status row");
  ASSERT_EQ(s.View("R.TXT", {Ext(scan::kPgDn), Shifted(scan::kRight), Esc()}),
            Value::Logical(true));
  for (int col = 0; col < 80; ++col) {
    EXPECT_EQ(s.pc.CharAt(2, col), col < 9 ? "title row"[col] : ' ');
    EXPECT_EQ(s.pc.CharAt(24, col), col < 10 ? "status row"[col] : ' ');
    EXPECT_EQ(s.pc.AttrAt(2, col), 0x07);
    EXPECT_EQ(s.pc.AttrAt(24, col), 0x07);
  }
  // The page stays on the screen after the viewer has left. Shift+Right moved the view by ten
  // columns, and column 10 of the text holds '0' just as column 0 does.
  EXPECT_EQ(s.pc.CharAt(3, 0), '0');  // row 3 is the window's first
  EXPECT_EQ(s.pc.AttrAt(23, 79), 0x1E);
}

// One line of text, and what the window's first row shows.
TEST(ViewerDrawing, LayoutOfOneLine) {
  struct Case {
    const char* what;
    std::string text;
    // A tab moves to the next multiple of 8, from 5 to 8 and from 8 to 16. A carriage return goes
    // back to column 0, after which characters overwrite, while spaces and tabs move on without
    // clearing: "abc", CR, two spaces and "x" leave "abx".
    std::string row0;
    std::string row1;
  } cases[] = {
      {"tab at column 0", "\tX\n", "        X", ""},
      {"tab at column 5", "abcde\tX\n", "abcde   X", ""},
      {"tab at column 8", "abcdefgh\tX\n", "abcdefgh        X", ""},
      {"CR then a whole new text", "abc\rxyz\n", "xyz", ""},
      {"CR then one character", "abc\r_\n", "_bc", ""},
      {"CR then spaces leave cells alone", "abc\r  x\n", "abx", ""},
      {"tab after CR leaves cells alone", "abcdefghij\r\tX\n", "abcdefghXj", ""},
      {"CR LF ends a line as LF does", "one\r\ntwo\r\n", "one", "two"},
      {"lone carriage returns make one row", "aaaa\rbb\rc", "cbaa", ""},
      {"other bytes show as themselves", std::string("\0\x0C\x1A\xFF\x01", 5) + "\n",
       std::string("\0\x0C\x1A\xFF\x01", 5), ""},
      {"a long line is cut at the edge", Digits(100) + "\nnext", Digits(80), "next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("L.TXT", c.text);
    ASSERT_EQ(s.View("L.TXT", {Esc()}), Value::Logical(true));
    const Window& w = s.sights[0].window;
    EXPECT_EQ(w.Row(0), c.row0);
    EXPECT_EQ(w.Row(1), c.row1);
    // Neither a cut line nor a carriage return may spill text into a further row.
    EXPECT_EQ(w.Row(2), "");
  }
}

TEST(ViewerDrawing, CrLfAndLfTextsLookAlike) {
  std::string lf, crlf;
  for (int i = 0; i < 30; ++i) {
    lf += "line " + std::to_string(i) + "\t|\n";
    crlf += "line " + std::to_string(i) + "\t|\r\n";
  }
  Session a, b;
  a.Write("A.TXT", lf);
  b.Write("B.TXT", crlf);
  // Up is among the keys because the scan backwards must also find line starts across CR LF.
  const std::vector<Key> keys = {Ext(scan::kDown), Ext(scan::kPgDn), Ext(scan::kUp), Esc()};
  a.View("A.TXT", keys);
  b.View("B.TXT", keys);
  ASSERT_EQ(a.sights.size(), b.sights.size());
  for (size_t i = 0; i < a.sights.size(); ++i)
    EXPECT_EQ(a.sights[i].window, b.sights[i].window) << i;
  EXPECT_EQ(a.sights[1].window.Row(0), "line 1  |");
}

// Sideways: a 100-character line above a short one.
TEST(ViewerDrawing, ScrollingSideways) {
  std::vector<Key> twentyRight(20, Ext(scan::kRight));
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string row0;
    std::string row1;
    // Left beeps where it can't go the full step. Shift+Left takes ten columns: from 5 it stops at
    // 0 with a beep, from 10 it reaches 0 silently, from 12 it lands on 2.
    size_t beeps;  // after the first page
  } cases[] = {
      {"first 80", {}, Digits(80), "short", 0},
      {"20 times Right", twentyRight, Digits(100).substr(20), "", 0},
      {"twice Shift+Right",
       {Shifted(scan::kRight), Shifted(scan::kRight)},
       Digits(100).substr(20),
       "",
       0},
      {"Left at 0", {Ext(scan::kLeft)}, Digits(80), "short", 1},
      {"Shift+Left at 5",
       {Ext(scan::kRight), Ext(scan::kRight), Ext(scan::kRight), Ext(scan::kRight),
        Ext(scan::kRight), Shifted(scan::kLeft)},
       Digits(80),
       "short",
       1},
      {"Shift+Left at 10", {Shifted(scan::kRight), Shifted(scan::kLeft)}, Digits(80), "short", 0},
      {"Shift+Left at 12",
       {Shifted(scan::kRight), Ext(scan::kRight), Ext(scan::kRight), Shifted(scan::kLeft)},
       Digits(100).substr(2, 80),
       "ort",
       0},
      {"Left at 3",
       {Ext(scan::kRight), Ext(scan::kRight), Ext(scan::kRight), Ext(scan::kLeft)},
       Digits(100).substr(2, 80),
       "ort",
       0},
      {"past every line", std::vector<Key>(11, Shifted(scan::kRight)), "", "", 0},
      {"Home comes back", {Shifted(scan::kRight), Ext(scan::kHome)}, Digits(80), "short", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("W.TXT", Digits(100) + "\nshort\n");
    std::vector<Key> keys = c.keys;
    keys.push_back(Esc());
    ASSERT_EQ(s.View("W.TXT", keys), Value::Logical(true));
    const Sight& last = s.sights.back();
    EXPECT_EQ(last.window.Row(0), c.row0);
    EXPECT_EQ(last.window.Row(1), c.row1);
    // Subtracting the first sight's count removes the beeps of the entry and the short read; the
    // beep on leaving comes after the last sight and isn't counted.
    EXPECT_EQ(last.beeps - s.sights[0].beeps, c.beeps);
  }
}

TEST(ViewerDrawing, TabStopsFollowTheTextNotTheWindow) {
  Session s;
  s.Write("T.TXT", "ab\tX\n");
  s.View("T.TXT", {Ext(scan::kRight), Ext(scan::kRight), Ext(scan::kRight), Esc()});
  // The tab at text column 2 leads to column 8, where X stands; with the view moved by 3, X
  // appears at 8 - 3 = 5.
  EXPECT_EQ(s.sights.back().window.Row(0), "     X");
}

// A line longer than the 16-bit column counter reaches: the row shows the
// line's start and nothing lands in the rows below.
TEST(ViewerDrawing, ALineBeyondTheColumnCounterStaysInItsRow) {
  std::string text;
  // Twenty short lines put the long one on the window's last row, directly above the status row,
  // where any spill would show.
  for (int i = 0; i < 20; ++i) text += "line\n";
  // After 65536 characters a 16-bit column is back at 0, so a 'b' in the row would mean that
  // drawing had started over at the left edge.
  text += std::string(65536, 'a') + std::string(200, 'b') + "\n";
  text += "after\n";
  Session s;
  s.Write("C.TXT", text);
  s.pc.Say(24, 0, "status row");
  ASSERT_EQ(s.View("C.TXT", {Ext(scan::kDown), Esc()}), Value::Logical(true));
  EXPECT_EQ(s.sights[0].window.Row(20), std::string(80, 'a'));
  for (int col = 0; col < 80; ++col)
    EXPECT_EQ(s.pc.CharAt(24, col), col < 10 ? "status row"[col] : ' ');
  EXPECT_EQ(s.sights[1].window.Row(19), std::string(80, 'a'));
  EXPECT_EQ(s.sights[1].window.Row(20), "after");
}

TEST(ViewerModes, FortyColumnsPutTheWindowOnRowSixAndKeepItsLastRows) {
  for (uint8_t mode : {0, 1}) {
    SCOPED_TRACE(int(mode));
    Session s(mode);
    std::string text;
    // More lines than the window's 21 rows, so that a row drawn too many would hold text.
    for (int i = 0; i < 25; ++i) text += "row " + std::to_string(i) + " " + Digits(50) + "\n";
    s.Write("F.TXT", text);
    ASSERT_EQ(s.View("F.TXT", {Esc()}), Value::Logical(true));
    const Window& w = s.sights[0].window;
    EXPECT_EQ(w.columns, 40);
    EXPECT_EQ(w.Row(0), ("row 0 " + Digits(50)).substr(0, 40));
    EXPECT_EQ(s.pc.CharAt(5, 0), ' ');  // above the window
    EXPECT_EQ(s.pc.CharAt(6, 0), 'r');
    EXPECT_EQ(s.pc.AttrAt(6, 0), 0x1E);
    // The window starts on row 6, so text row n stands on screen row 6 + n, and 24 - 6 = 18.
    EXPECT_EQ(s.pc.CharAt(24, 4), '1');  // row 18 of the text on the last visible row
    // Rows 25 and 26 lie in video memory beyond the visible page.
    const uint8_t* video = s.pc.Memory() + ModelPc::Linear(kColourSegment, 0);
    // A row is 40 cells of two bytes, character then attribute, hence 80 bytes a row and 2 a
    // column.
    EXPECT_EQ(video[25 * 80 + 5 * 2], '9');  // "row 19"
    EXPECT_EQ(video[26 * 80 + 4 * 2], '2');  // "row 20"
    EXPECT_EQ(video[26 * 80 + 39 * 2 + 1], 0x1E);
    EXPECT_EQ(video[27 * 80], ' ');  // and no further
    EXPECT_EQ(video[27 * 80 + 1], 0x07);
  }
}

TEST(ViewerModes, MonochromeDrawsAtB000InBlackOnGrey) {
  Session s(7);
  s.Write("M.TXT", "mono\n");
  // A copy of the 16 KB of colour memory taken before the viewer runs, for the comparison at the
  // end.
  const std::vector<uint8_t> colour(s.pc.Memory() + ModelPc::Linear(kColourSegment, 0),
                                    s.pc.Memory() + ModelPc::Linear(kColourSegment, 0x4000));
  ASSERT_EQ(s.View("M.TXT", {Esc()}), Value::Logical(true));
  EXPECT_EQ(s.pc.CharAt(3, 0), 'm');
  EXPECT_EQ(s.pc.AttrAt(3, 0), 0x70);
  // The last cell of the window holds no text, yet it must carry the monochrome attribute too.
  EXPECT_EQ(s.pc.AttrAt(23, 79), 0x70);
  EXPECT_EQ(s.run.viewer.BaseAttribute(), 0x70);
  EXPECT_TRUE(std::equal(colour.begin(), colour.end(),
                         s.pc.Memory() + ModelPc::Linear(kColourSegment, 0)));  // B800 untouched
}

}  // namespace
}  // namespace fn::viewer_test
