// SPDX-License-Identifier: MIT
// End with its shortcut against End made of PgDn after PgDn: the same pages,
// the same beeps at the same moments, the same buffer afterwards. Random
// texts around the buffer's sizes, both line ends, with and without a final
// line feed, long last lines and failing reads.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "viewer_reference.h"

namespace fn::viewer_test {
namespace {

// Everything a user or the next key could tell apart, at each wait for a key.
struct Seen {
  Window window;
  uint32_t top = 0;
  uint32_t origin = 0;
  uint16_t dataEnd = 0;
  uint8_t attribute = 0;
  bool operator==(const Seen&) const = default;
};

struct Outcome {
  std::vector<Seen> seen;
  // Port writes (the beeps) and key reads in their order: the moment of
  // every beep. DOS seeks and reads are left out; they are what may differ.
  std::vector<std::string> events;
  ReadWalk walk;
  size_t reads = 0;
};

struct Setup {
  std::optional<uint32_t> failReadAt;
  uint8_t mode = 3;
};

Outcome ViewWith(const std::string& text, const std::vector<Key>& keys, bool shortcut,
                 const Setup& setup) {
  Session s(setup.mode);
  s.Write("E.TXT", text);
  s.run.viewer.UseEndShortcut(shortcut);
  s.pc.failReadAt = setup.failReadAt;
  Outcome out;
  std::vector<std::string> requests;
  s.pc.trace = [&](const std::string& line) {
    const std::string request = line.substr(0, line.find(" = "));
    if (line.rfind("42 ", 0) == 0 || line.rfind("3F ", 0) == 0) {
      requests.push_back(request);
      out.reads += line.rfind("3F ", 0) == 0;
    } else {
      out.events.push_back(line);
    }
  };
  s.afterSight = [&] {
    const ViewerFile& f = s.run.viewer.File();
    out.seen.push_back({s.sights.back().window, f.TopOfPage(), f.Origin(), f.DataEnd(),
                        s.run.viewer.CurrentAttribute()});
  };
  std::vector<Key> all = keys;
  all.push_back(Esc());
  EXPECT_EQ(s.View("E.TXT", all), Value::Logical(true));
  out.walk = WalkReads(requests);
  return out;
}

// Compares the two Ends; gives whether the shortcut skipped any blocks.
bool SameAsKeyByKey(const std::string& text, const std::vector<Key>& keys, const Setup& setup,
                    const std::string& label) {
  const Outcome fast = ViewWith(text, keys, true, setup);
  const Outcome slow = ViewWith(text, keys, false, setup);
  EXPECT_EQ(fast.events, slow.events) << label;
  EXPECT_EQ(fast.seen.size(), slow.seen.size()) << label;
  for (size_t i = 0; i < fast.seen.size() && i < slow.seen.size(); ++i) {
    if (fast.seen[i] == slow.seen[i]) continue;
    ADD_FAILURE() << label << ": after key " << i << " top " << fast.seen[i].top << " (by key "
                  << slow.seen[i].top << "), origin " << fast.seen[i].origin << " ("
                  << slow.seen[i].origin << "), data end " << fast.seen[i].dataEnd << " ("
                  << slow.seen[i].dataEnd << ")\n  row 0 " << fast.seen[i].window.Row(0)
                  << "\n  by key " << slow.seen[i].window.Row(0);
    break;
  }
  EXPECT_EQ(fast.walk.fault, "") << label;
  EXPECT_EQ(slow.walk.skips, 0) << label;
  return fast.reads < slow.reads;
}

std::string Lines(std::mt19937& rnd, size_t size, bool crlf, bool finalFeed, int longest = 120) {
  std::string s;
  while (s.size() < size) {
    const int length = static_cast<int>(rnd() % (longest + 1));
    for (int i = 0; i < length; ++i) {
      const uint32_t k = rnd() % 30;
      s += k == 0 ? '\t' : k < 4 ? ' ' : static_cast<char>('!' + rnd() % 94);
    }
    s += crlf ? "\r\n" : "\n";
  }
  s.resize(size);
  if (!s.empty()) {
    if (finalFeed)
      s.back() = '\n';
    else if (s.back() == '\n' || s.back() == '\r')
      s.back() = 'z';
  }
  return s;
}

const std::vector<Key> kAround = {
    Ext(scan::kEnd),   Ext(scan::kUp),  Ext(scan::kPgUp),    Ext(scan::kDown), Ext(scan::kEnd),
    Ext(scan::kPgDn),  Ext(scan::kEnd), Ext(scan::kHome),    Ext(scan::kPgDn), Ext(scan::kPgDn),
    Ext(scan::kRight), Ext(scan::kEnd), Shifted(scan::kEnd), Ext(scan::kPgUp)};

// Sizes on both sides of 5120 and 10240 and of the point from which the
// shortcut skips (the end three slides away), and far beyond.
TEST(ViewerEnd, ShortcutShowsWhatPgDnAfterPgDnShows) {
  const size_t sizes[] = {0,     1,     5119,  5120,  5121,  10239,  10240,
                          10241, 15360, 20479, 20480, 25599, 25600,  25601,
                          30720, 30721, 51200, 61439, 61440, 102400, 150001};
  std::mt19937 rnd(1103);
  int skipped = 0;
  for (size_t size : sizes)
    for (int shape = 0; shape < 4; ++shape) {
      const bool crlf = shape & 1, finalFeed = shape & 2;
      const std::string text = Lines(rnd, size, crlf, finalFeed);
      const std::string label = std::to_string(size) + " bytes, " + (crlf ? "CR LF" : "LF") +
                                (finalFeed ? ", final line feed" : ", no final line feed");
      skipped += SameAsKeyByKey(text, kAround, {}, label);
    }
  // From 20480 bytes on (the end three slides away; 11 sizes, 4 shapes
  // each) End skips.
  EXPECT_EQ(skipped, 44);
}

TEST(ViewerEnd, RandomTextsAndModes) {
  std::mt19937 rnd(77);
  const uint8_t modes[] = {3, 1, 7};
  for (int n = 0; n < 60; ++n) {
    const size_t size = 20000 + rnd() % 120000;
    const std::string text = Lines(rnd, size, rnd() % 2, rnd() % 2, n % 5 == 4 ? 3000 : 150);
    std::vector<Key> keys;
    for (int i = 0; i < 8; ++i) {
      const Key choices[] = {Ext(scan::kEnd),  Ext(scan::kEnd),      Ext(scan::kPgDn),
                             Ext(scan::kUp),   Ext(scan::kPgUp),     Ext(scan::kHome),
                             Ext(scan::kDown), Shifted(scan::kRight)};
      keys.push_back(choices[rnd() % std::size(choices)]);
    }
    SameAsKeyByKey(text, keys, {std::nullopt, modes[n % 3]}, "random case " + std::to_string(n));
  }
}

// Where the last lines do not fit the shortcut's two blocks, End goes PgDn by
// PgDn; either way it shows the same. A last line without a line feed that
// runs past the buffer is read fewer times, its repeated moves made by
// their beeps.
TEST(ViewerEnd, LongLastLinesAndBlocksWithoutALineFeed) {
  std::mt19937 rnd(5);
  const std::string body = Lines(rnd, 40000, false, true);
  struct Case {
    const char* what;
    std::string text;
    bool skips;
  } cases[] = {
      {"a last line of 12000 bytes", body + std::string(12000, 'x'), true},
      {"a last line of 12000 bytes and its line feed", body + std::string(11999, 'y') + "\n",
       false},
      {"a last line of 6000 bytes, its start in the block before the last",
       body + std::string(6000, 'w'), true},
      {"a last line of 4000 bytes", body + std::string(4000, 'v'), true},
      {"a last line longer than the file's rest, no line feed at all", std::string(70000, 'n'),
       true},
      {"a line of 30000 bytes before short last lines",
       body + std::string(30000, 'u') + "\n" + Lines(rnd, 3000, true, false), true},
      {"a last line of 1 MB", body + std::string(1 << 20, 'm') + "tail", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameAsKeyByKey(c.text, kAround, {}, c.what), c.skips) << c.what;
}

// End on a last line without a line feed reads each byte of it a bounded
// number of times, however long the line: the moves that would scan it
// again and again are made by their beeps, and the way back over it reads
// only the blocks it ends in.
TEST(ViewerEnd, ALongLastLineIsReadABoundedNumberOfTimes) {
  std::mt19937 rnd(11);
  const std::string body = Lines(rnd, 40000, true, true);
  for (size_t length : {100000u, 1u << 20}) {
    const std::string text = body + std::string(length, 'z');
    const Outcome fast = ViewWith(text, {Ext(scan::kEnd)}, true, {});
    const Outcome slow = ViewWith(text, {Ext(scan::kEnd)}, false, {});
    EXPECT_EQ(fast.events, slow.events);
    EXPECT_EQ(fast.seen, slow.seen);
    // At most two passes over the file (counted in half blocks, the most
    // reads take): the page down that ends End repeats the last one's
    // beeps without reading. The moves made one by one pass over the line
    // twice for each of the 21 moves of a page.
    EXPECT_LE(fast.reads * ViewerFile::kHalf, 2 * text.size()) << length;
    EXPECT_GT(slow.reads * ViewerFile::kHalf, 30 * text.size()) << length;
    // PgDn on the last line after End, and after a look back up, as made
    // move by move.
    const std::vector<Key> more = {Ext(scan::kEnd), Ext(scan::kPgDn), Ext(scan::kPgDn),
                                   Ext(scan::kUp), Ext(scan::kPgDn)};
    const Outcome fastMore = ViewWith(text, more, true, {});
    const Outcome slowMore = ViewWith(text, more, false, {});
    EXPECT_EQ(fastMore.events, slowMore.events) << length;
    EXPECT_EQ(fastMore.seen, slowMore.seen) << length;
  }
}

// A read that fails in a block End still reads: the same beep at the same
// moment, the text ending at the same place. A failure in a block that the
// shortcut skips goes unseen: End then shows the file's true end. (PgUp
// after End reads back only blocks that the slides to the end had read.)
TEST(ViewerEnd, FailingReads) {
  std::mt19937 rnd(9);
  const std::string text = Lines(rnd, 100000, true, true);  // the last block starts at 97280
  struct Case {
    const char* what;
    uint32_t at;
    bool skips;
  } cases[] = {
      {"in the last block", 99000, true},
      {"in the block before the last", 93000, false},  // the shortcut's own read: PgDn by PgDn
      {"in the first block, read at the start", 3000, false},
      {"at the first byte of the last block", 97280, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameAsKeyByKey(text, kAround, {c.at}, c.what), c.skips) << c.what;

  // A failure in a skipped block: the key-by-key End ends the text there,
  // the shortcut goes on to the real end, as if nothing had failed.
  const std::vector<Key> end = {Ext(scan::kEnd)};
  const Outcome unseen = ViewWith(text, end, true, {50000});
  const Outcome sound = ViewWith(text, end, true, {});
  const Outcome byKey = ViewWith(text, end, false, {50000});
  ASSERT_EQ(unseen.seen.size(), 2u);
  EXPECT_EQ(unseen.seen[1], sound.seen[1]);
  EXPECT_NE(byKey.seen[1].top, sound.seen[1].top);
  EXPECT_EQ(byKey.seen[1].dataEnd, 5120);  // the failed block marks the end of the text
  EXPECT_LT(byKey.seen[1].origin + 5120, 50000u + 5120);
}

// What the shortcut saves: the blocks in between are not read.
TEST(ViewerEnd, ReadsOnlyTheLengthAndTheLastBlocks) {
  std::mt19937 rnd(3);
  const std::string text = Lines(rnd, 1 << 20, false, true);
  const Outcome fast = ViewWith(text, {Ext(scan::kEnd)}, true, {});
  const Outcome slow = ViewWith(text, {Ext(scan::kEnd)}, false, {});
  EXPECT_EQ(fast.seen, slow.seen);
  EXPECT_EQ(fast.events, slow.events);
  EXPECT_LE(fast.reads, 4u);  // the first 10240, two blocks at the end, one back for PgUp
  EXPECT_GT(slow.reads, 200u);
}

// A line that runs on to the file's end with no line end in it is passed in
// one search back from the end, its blocks in between not read, by the
// first page, End and every redraw alike; the pages, beeps and buffer are
// those of the slides one by one. Where a carriage return or line feed
// stands late in the line, the slides go on one by one up to it.
TEST(ViewerEnd, ALineRunningToTheEndIsPassedInOneSearch) {
  std::mt19937 rnd(23);
  const std::string body = Lines(rnd, 30000, true, true);
  const std::string line(600000, 'q');
  const Key redraw{0x03, scan::kC, false};
  const std::vector<Key> keys = {redraw,          Ext(scan::kEnd),  redraw,
                                 Ext(scan::kPgDn), Ext(scan::kUp),  Ext(scan::kHome),
                                 Ext(scan::kEnd), Shifted(scan::kRight), redraw};
  struct Case {
    const char* what;
    std::string text;
    bool fewReads;
  } cases[] = {
      {"the line alone", line, true},
      {"the line after short lines", body + line, true},
      {"the line after short lines, 5120 bytes short of a block", body.substr(0, 20480) + line,
       true},
      {"a line feed at a block's first byte before it", std::string(20480, 'p') + "\n" + line,
       true},
      {"a carriage return near the line's end", body + line + "\rtail", false},
      {"a line feed near the line's end, then a short line", line + "\nlast", false},
  };
  for (const Case& c : cases) {
    SameAsKeyByKey(c.text, keys, {}, c.what);
    const Outcome fast = ViewWith(c.text, keys, true, {});
    const Outcome slow = ViewWith(c.text, keys, false, {});
    if (c.fewReads)
      EXPECT_LT(fast.reads * 20, slow.reads) << c.what;  // a few blocks a key, none in between
    else
      EXPECT_GT(fast.reads * ViewerFile::kHalf, c.text.size()) << c.what;
  }
}

}  // namespace
}  // namespace fn::viewer_test
