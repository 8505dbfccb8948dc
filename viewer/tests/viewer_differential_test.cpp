// SPDX-License-Identifier: MIT
// FNVIEW against an independent model that holds the whole file: after every
// key the window and the top of page must agree. Random texts and keys from
// fixed seeds, and the files whose pages outgrow half the buffer.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "viewer_fixture.h"
#include "viewer_reference.h"

namespace fn::viewer_test {
namespace {

// Views the text with the keys (Esc is added) and compares each wait for a
// key with the model. Gives the DOS reads' walk.
ReadWalk Compare(const std::string& text, const std::vector<Key>& keys, uint8_t mode,
                 const std::string& label) {
  Session s(mode);
  s.Write("D.TXT", text);
  Reference model(text, mode, s.pc.Columns());
  std::vector<Key> all = keys;
  all.push_back(Esc());
  // Every DOS request of the run, however long: the model's own record keeps
  // only the newest.
  std::vector<std::string> requests;
  s.pc.trace = [&](const std::string& line) {
    if (line.rfind("OUT ", 0) != 0) requests.push_back(line.substr(0, line.find(" = ")));
  };
  size_t seen = 0;
  bool failed = false;
  s.afterSight = [&] {
    if (failed) return;
    if (seen > 0) model.Press(all[seen - 1]);
    const Sight& now = s.sights.back();
    const Window expected = model.Draw();
    if (now.top != model.Top() || now.window != expected) {
      failed = true;
      std::string got, want;
      for (int r = 0; r < 3; ++r) got += "|" + now.window.Row(r), want += "|" + expected.Row(r);
      ADD_FAILURE() << label << ": after key " << seen << " top " << now.top << " (model "
                    << model.Top() << ")\n  shown " << got.substr(0, 200) << "\n  model "
                    << want.substr(0, 200);
    }
    ++seen;
  };
  EXPECT_EQ(s.View("D.TXT", all), Value::Logical(true)) << label;
  EXPECT_EQ(seen, all.size()) << label;
  return WalkReads(requests);
}

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(engine_() % n); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }

 private:
  std::mt19937 engine_;
};

struct Shape {
  uint32_t size;
  bool crlf;
  bool loneCr;
  bool finalFeed;
  uint32_t longest;  // longest line
};

std::string MakeText(Random& rnd, const Shape& shape) {
  std::string s;
  while (s.size() < shape.size) {
    uint32_t length = rnd.Below(60);
    if (rnd.OneIn(6)) length = 0;
    if (rnd.OneIn(12)) length = rnd.Below(shape.longest + 1);
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t k = rnd.Below(40);
      if (k == 0)
        s += '\t';
      else if (k == 1 && shape.loneCr)
        s += '\r';
      else if (k < 6)
        s += ' ';
      else
        s += static_cast<char>('!' + rnd.Below(94));
    }
    s += shape.crlf ? "\r\n" : "\n";
  }
  s.resize(shape.size);
  if (!s.empty()) {
    if (shape.finalFeed)
      s.back() = '\n';
    else if (s.back() == '\n')
      s.back() = 'z';
  }
  return s;
}

std::vector<Key> MakeKeys(Random& rnd, int count) {
  const Key choices[] = {Ext(scan::kDown),
                         Ext(scan::kDown),
                         Ext(scan::kUp),
                         Ext(scan::kPgDn),
                         Ext(scan::kPgDn),
                         Ext(scan::kPgUp),
                         Ext(scan::kEnd),
                         Ext(scan::kHome),
                         Ext(scan::kRight),
                         Ext(scan::kLeft),
                         Shifted(scan::kRight),
                         Shifted(scan::kLeft),
                         Shifted(scan::kPgUp),
                         Shifted(scan::kPgDn),
                         CtrlC(),
                         Ext(scan::kPad5),
                         Ext(0x3B),
                         Char('q'),
                         Shifted(scan::kDown),
                         Shifted(scan::kUp)};
  std::vector<Key> keys;
  for (int i = 0; i < count; ++i) keys.push_back(choices[rnd.Below(std::size(choices))]);
  return keys;
}

TEST(ViewerDifferential, RandomTextsAndKeys) {
  const uint32_t sizes[] = {0, 3000, 5120, 10240, 12000, 50000};
  const uint8_t modes[] = {3, 3, 3, 1, 7};
  Random rnd(20240611);
  for (int n = 0; n < 300; ++n) {
    Shape shape;
    const uint32_t base = sizes[n % std::size(sizes)];
    shape.size = rnd.OneIn(3) ? base : base + rnd.Below(81) - (base >= 40 ? 40 : 0);
    shape.crlf = rnd.OneIn(2);
    shape.loneCr = rnd.OneIn(4);
    shape.finalFeed = rnd.OneIn(2);
    // One case in four has lines long enough for a page to outgrow half the buffer.
    const bool longLines = n % 4 == 3;
    shape.longest = longLines ? 9000 : 200;
    const std::string text = MakeText(rnd, shape);
    const uint8_t mode = modes[rnd.Below(std::size(modes))];
    const std::vector<Key> keys = MakeKeys(rnd, 24);
    const std::string label = "case " + std::to_string(n) + " (" + std::to_string(text.size()) +
                              " bytes, mode " + std::to_string(mode) + ")";
    const ReadWalk walk = Compare(text, keys, mode, label);
    EXPECT_EQ(walk.fault, "") << label;
    // Pages of at most 21 lines of 200 bytes never outgrow half the buffer:
    // nothing but the slides and the rewinds is read.
    if (!longLines) {
      EXPECT_EQ(walk.reloads, 0) << label;
    }
  }
}

// Files whose pages run far past the buffer: every key keeps working and
// the window shows what the text gives for that top of page.
TEST(ViewerDifferential, PagesLongerThanTheBuffer) {
  Random rnd(7);
  std::string binary(60000, '\0');
  for (char& c : binary) c = static_cast<char>(rnd.Below(256));
  std::string between;
  for (int i = 0; i < 30; ++i) between += "short line " + std::to_string(i) + "\n";
  between += std::string(40000, 'L') + "\n";
  for (int i = 30; i < 60; ++i) between += "short\tline " + std::to_string(i) + "\r\n";
  std::string tall;  // a page of 21 lines of 700 bytes
  for (int i = 0; i < 80; ++i) tall += std::to_string(i) + std::string(700, '.') + "\n";

  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"one line of 50000 bytes", std::string(50000, 'x')},
      {"one line of 50000 bytes and its line feed", std::string(49999, 'y') + "\n"},
      {"one line of 1 MB", std::string(1 << 20, 'm') + "tail"},
      {"a binary file", binary},
      {"a long line between short ones", between},
      {"pages of 14700 bytes", tall},
  };
  const std::vector<Key> keys = {
      Ext(scan::kDown),      Ext(scan::kRight), Ext(scan::kPgDn), Ext(scan::kDown),
      Ext(scan::kDown),      Ext(scan::kPgDn),  Ext(scan::kUp),   Ext(scan::kPgUp),
      Ext(scan::kEnd),       Ext(scan::kUp),    Ext(scan::kUp),   Ext(scan::kPgUp),
      Shifted(scan::kRight), CtrlC(),           Ext(scan::kHome), Ext(scan::kPgDn),
      Ext(scan::kPgDn),      Ext(scan::kDown),  Ext(scan::kEnd),  Ext(scan::kHome)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadWalk walk = Compare(c.text, keys, 3, c.what);
    EXPECT_EQ(walk.fault, "");
  }
}

}  // namespace
}  // namespace fn::viewer_test
