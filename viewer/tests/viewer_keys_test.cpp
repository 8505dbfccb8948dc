// SPDX-License-Identifier: MIT
// FNVIEW's keys: which redraw, the moves by lines and pages, End, the colour
// steps, and what carries over from one call to the next.
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace fn::viewer_test {
namespace {

// Lines "L00" to "L<n-1>", each ended by a line feed unless it is the last
// and finalFeed is false.
std::string Numbered(int n, bool finalFeed) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    // The zero padding gives every line the same width as long as n is at most 100: three
    // characters and a feed, so line k starts at offset 4k. The tests that expect a top of 4 after
    // one Down rely on this.
    s += (i < 10 ? "L0" : "L") + std::to_string(i);
    if (i + 1 < n || finalFeed) s += "\n";
  }
  return s;
}

// Keys with scan codes 47h to 51h go through the action table and redraw even when their action
// does nothing, as with keypad 5. F1, Insert and Delete lie outside that range and leave the
// viewer waiting. Esc quits only as a first byte; after a zero byte, 1Bh is just another scan code
// below the range.
TEST(ViewerKeys, WhichKeysRedrawThePage) {
  struct Case {
    const char* what;
    Key key;
    bool redraws;
  } cases[] = {
      {"Ctrl+C", CtrlC(), true},
      {"keypad minus", Ext(scan::kGreyMinus), true},
      {"keypad 5", Ext(scan::kPad5), true},
      {"keypad plus", Ext(scan::kGreyPlus), true},
      {"F1", Ext(scan::kF1), false},
      {"Insert", Ext(scan::kIns), false},
      {"Delete", Ext(scan::kDel), false},
      {"scan code below Home", Ext(scan::kHome - 1), false},
      {"lower-case q", Char('q'), false},
      {"Enter", Key{0x0D, scan::kEnter, false}, false},
      {"an extended key whose scan code is Esc's", Ext(0x1B), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("K.TXT", Numbered(40, true));
    // Each time the viewer waits, a mark goes into a blank cell of the
    // window; a redraw wipes it.
    s.afterSight = [&s] { s.pc.WriteByte(kColourSegment, 480 + (20 * 80 + 79) * 2, 'Z'); };
    // Down comes first so that the page stands at L01; a key that wrongly went back to the start
    // would then show up in the checks of top and row 0.
    ASSERT_EQ(s.View("K.TXT", {Ext(scan::kDown), c.key, Esc()}), Value::Logical(true));
    ASSERT_EQ(s.sights.size(), 3u);
    EXPECT_EQ(s.sights[2].window.chars.back() == 'Z', !c.redraws);
    EXPECT_EQ(s.sights[2].top, s.sights[1].top);
    EXPECT_EQ(s.sights[2].window.Row(0), "L01");
    EXPECT_EQ(s.sights[2].beeps, s.sights[1].beeps);
  }
}

// End pages down until the top stays put and then pages up once. In an empty file the first page
// down already changes nothing, and the page up meets the beginning, which gives End its single
// beep.
TEST(ViewerKeys, EmptyFileBeepsAtItsStartAndStaysPut) {
  struct Case {
    const char* what;
    Key key;
    size_t beeps;
  } cases[] = {{"Up", Ext(scan::kUp), 1},     {"PgUp", Ext(scan::kPgUp), 1},
               {"End", Ext(scan::kEnd), 1},   {"Down", Ext(scan::kDown), 0},
               {"PgDn", Ext(scan::kPgDn), 0}, {"Home", Ext(scan::kHome), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("E.TXT", "");
    ASSERT_EQ(s.View("E.TXT", {c.key, Esc()}), Value::Logical(true));
    // The viewer also beeps on opening, before the first wait, so beeps are counted as a
    // difference between two sights.
    EXPECT_EQ(s.sights[1].beeps - s.sights[0].beeps, c.beeps);
    EXPECT_EQ(s.sights[1].top, 0u);
    EXPECT_EQ(s.sights[1].window, s.sights[0].window);
  }
}

// Where the page stands after the keys, in a text of 30 numbered lines.
TEST(ViewerKeys, PagesNearTheEndOfTheText) {
  struct Case {
    const char* what;
    bool finalFeed;
    std::vector<Key> keys;
    std::string row0;
    std::string row20;
    size_t beeps;  // after the first page
  } cases[] = {
      {"PgDn moves 21 lines", true, {Ext(scan::kPgDn)}, "L21", "", 0},
      {"PgDn with 9 lines left reaches the end",
       true,
       {Ext(scan::kPgDn), Ext(scan::kPgDn)},
       "",
       "",
       0},
      {"PgDn at the end stays",
       true,
       {Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(scan::kPgDn)},
       "",
       "",
       0},
      {"PgUp from the end brings the last lines",
       true,
       {Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(scan::kPgUp)},
       "L09",
       "L29",
       0},
      {"End shows the last 21 lines", true, {Ext(scan::kEnd)}, "L09", "L29", 0},
      {"End from the end",
       true,
       {Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(scan::kEnd)},
       "L09",
       "L29",
       0},
      {"PgDn stops on the last line", false, {Ext(scan::kPgDn), Ext(scan::kPgDn)}, "L29", "", 0},
      {"End without final line feed", false, {Ext(scan::kEnd)}, "L08", "L28", 0},
      {"Down on the last line stays",
       false,
       {Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(scan::kDown)},
       "L29",
       "",
       0},
      {"PgUp moves 21 lines back",
       true,
       {Ext(scan::kPgDn), Ext(scan::kDown), Ext(scan::kPgUp)},
       "L01",
       "L21",
       0},
      {"PgUp past the first line beeps",
       true,
       {Ext(scan::kDown), Ext(scan::kDown), Ext(scan::kPgUp)},
       "L00",
       "L20",
       1},
      {"Up onto the first line beeps", true, {Ext(scan::kDown), Ext(scan::kUp)}, "L00", "L20", 1},
      {"Up from the third line",
       true,
       {Ext(scan::kDown), Ext(scan::kDown), Ext(scan::kUp)},
       "L01",
       "L21",
       0},
      {"Home after paging", true, {Ext(scan::kPgDn), Ext(scan::kHome)}, "L00", "L20", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("P.TXT", Numbered(30, c.finalFeed));
    std::vector<Key> keys = c.keys;
    keys.push_back(Esc());
    ASSERT_EQ(s.View("P.TXT", keys), Value::Logical(true));
    // The last sight is taken while waiting for Esc, so it shows the effect of all the case's keys
    // but not the beep on closing.
    const Sight& last = s.sights.back();
    EXPECT_EQ(last.window.Row(0), c.row0);
    EXPECT_EQ(last.window.Row(20), c.row20);
    EXPECT_EQ(last.beeps - s.sights[0].beeps, c.beeps);
  }
}

// From the end of ten lines, the page up inside End runs into the beginning before its 21 lines
// are done; it stops there with one beep instead of one for each missing line.
TEST(ViewerKeys, EndInAShortTextBeepsAndShowsItsStart) {
  Session s;
  s.Write("S.TXT", Numbered(10, true));
  ASSERT_EQ(s.View("S.TXT", {Ext(scan::kDown), Ext(scan::kEnd), Esc()}), Value::Logical(true));
  EXPECT_EQ(s.sights[2].top, 0u);
  EXPECT_EQ(s.sights[2].window.Row(0), "L00");
  EXPECT_EQ(s.sights[2].beeps - s.sights[1].beeps, 1u);
}

// In mode 3 the base is 0x1E: 97 steps give 0x7F, and the 98th would give 0x80, the blink bit, so
// it returns to 0x1E. In mode 7 the base is 0x70, and the 16th step wraps.
TEST(ViewerColours, StepsRunToTheTopAttributeAndBackToTheBase) {
  struct Case {
    uint8_t mode;
    int steps;
    uint8_t attribute;
  } cases[] = {{3, 1, 0x1F},  {3, 97, 0x7F}, {3, 98, 0x1E},
               {3, 99, 0x1F}, {7, 15, 0x7F}, {7, 16, 0x70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << ", " << c.steps << " steps");
    Session s(c.mode);
    s.Write("C.TXT", Numbered(30, true));
    std::vector<Key> keys = {Ext(scan::kDown)};
    keys.insert(keys.end(), c.steps, Shifted(scan::kPgUp));
    keys.push_back(Esc());
    ASSERT_EQ(s.View("C.TXT", keys), Value::Logical(true));
    const Sight& last = s.sights.back();
    // Blank cells count too: a redraw fills whole rows with the current attribute, and text then
    // replaces only the characters.
    EXPECT_EQ(last.window.attrs, std::vector<uint8_t>(last.window.attrs.size(), c.attribute));
    EXPECT_EQ(last.beeps - s.sights[1].beeps, static_cast<size_t>(c.steps));
    EXPECT_EQ(last.top, 4u);  // the page does not move
  }
}

// Shift stays in force inside End: its page down sets the base and beeps without moving, which
// ends the loop after one pass, and its page up then makes one colour step with a second beep.
TEST(ViewerColours, ShiftPgDnAndShiftEndReturnToTheBase) {
  struct Case {
    const char* what;
    Key key;
    uint8_t attribute;
    size_t beeps;
  } cases[] = {{"Shift+PgDn gives the base at once", Shifted(scan::kPgDn), 0x1E, 1},
               {"Shift+End gives base + 1", Shifted(scan::kEnd), 0x1F, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Write("C.TXT", Numbered(30, true));
    ASSERT_EQ(s.View("C.TXT", {Ext(scan::kDown), Shifted(scan::kPgUp), Shifted(scan::kPgUp),
                               Shifted(scan::kPgUp), c.key, Esc()}),
              Value::Logical(true));
    // Three steps up from 0x1E; sight 4 is the last one before the key under test.
    EXPECT_EQ(s.sights[4].window.attrs[0], 0x21);
    EXPECT_EQ(s.sights[5].window.attrs[0], c.attribute);
    EXPECT_EQ(s.sights[5].beeps - s.sights[4].beeps, c.beeps);
    EXPECT_EQ(s.sights[5].top, 4u);
  }
}

TEST(ViewerColours, AttributesAndOverprintCarryOverBetweenCalls) {
  Session s;
  s.Write("A.TXT", "abc\r");
  s.Write("B.TXT", "plain\n");
  ASSERT_EQ(s.View("A.TXT", {Shifted(scan::kPgUp), Shifted(scan::kPgUp), Esc()}),
            Value::Logical(true));
  EXPECT_TRUE(s.run.viewer.Overprint());  // a carriage return and no line feed since
  ASSERT_EQ(s.View("B.TXT", {Esc()}), Value::Logical(true));
  // Two steps from 0x1E in the previous call; opening a file in a colour mode leaves the attribute
  // alone.
  EXPECT_EQ(s.sights[0].window.attrs[0], 0x20);
  EXPECT_FALSE(s.run.viewer.Overprint());
  // Shift+PgDn still returns to the base of the first call.
  ASSERT_EQ(s.View("B.TXT", {Shifted(scan::kPgDn), Esc()}), Value::Logical(true));
  EXPECT_EQ(s.sights[1].window.attrs[0], 0x1E);
  // Monochrome sets both attributes to black on grey.
  s.pc.SetVideoMode(7);
  ASSERT_EQ(s.View("B.TXT", {Shifted(scan::kPgUp), Esc()}), Value::Logical(true));
  EXPECT_EQ(s.sights[0].window.attrs[0], 0x70);
  EXPECT_EQ(s.sights[1].window.attrs[0], 0x71);
  s.pc.SetVideoMode(3);
  ASSERT_EQ(s.View("B.TXT", {Esc()}), Value::Logical(true));
  // Going back to a colour mode changes only the video segment, so the monochrome attribute, with
  // its one step, stays.
  EXPECT_EQ(s.sights[0].window.attrs[0], 0x71);
}

TEST(ViewerKeys, EachCallStartsAtTheTopWithNoOffset) {
  Session s;
  s.Write("A.TXT", Numbered(50, true));
  ASSERT_EQ(s.View("A.TXT", {Ext(scan::kPgDn), Shifted(scan::kRight), Esc()}),
            Value::Logical(true));
  ASSERT_EQ(s.View("A.TXT", {Esc()}), Value::Logical(true));
  // The numbered lines are three characters wide, so a leftover offset of 10 from Shift+Right
  // would leave this row blank. View clears the sights, so index 0 is the second call's first
  // page.
  EXPECT_EQ(s.sights[0].window.Row(0), "L00");
  EXPECT_EQ(s.sights[0].top, 0u);
}

}  // namespace
}  // namespace fn::viewer_test
