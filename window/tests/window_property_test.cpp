// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>

#include "window/tests/window_fixture.h"

namespace fn::test {
namespace {

// What the page must show while a window travels: the window's own cells
// where it stands now, the snapshot wherever it has ever stood, and the
// screen as it was drawn everywhere else.
struct Expected {
  // Snapshot and screen each hold a full page, while window holds just height * width cells, row
  // by row, two bytes to a cell.
  std::vector<uint8_t> snapshot, screen, window;
  int top, left, height, width;
  // One flag per page cell, set and not cleared again, so a cell the window has left keeps showing
  // the snapshot.
  std::vector<bool> visited = std::vector<bool>(kPageCells, false);

  // Call this after top and left change, the starting place included. A window 3 wide going right
  // from column 10 marks 10 to 12, then 11 to 13; column 10 then falls back to the snapshot.
  void Visit() {
    for (int r = top; r < top + height; ++r)
      for (int c = left; c < left + width; ++c)
        visited[static_cast<size_t>(r * kTextColumns + c)] = true;
  }
  std::vector<uint8_t> Page() const {
    std::vector<uint8_t> page(kPageBytes);
    for (int r = 0; r < kTextRows; ++r)
      for (int c = 0; c < kTextColumns; ++c) {
        const size_t at = At(r, c);
        const bool inside = r >= top && r < top + height && c >= left && c < left + width;
        const std::vector<uint8_t>& from =
            visited[static_cast<size_t>(r * kTextColumns + c)] ? snapshot : screen;
        // The window wins over both backgrounds. With width 5, the cell one row down and two
        // across starts at byte (1 * 5 + 2) * 2 = 14 of window.
        for (size_t b = 0; b < 2; ++b)
          page[at + b] = inside
                             ? window[static_cast<size_t>(((r - top) * width + (c - left)) * 2) + b]
                             : from[at + b];
      }
    return page;
  }
  // The limits are restated as numbers here, so a wrong bound in the mover shows up as a mismatch.
  bool CanMove(char letter) const {
    switch (letter) {
      case 'L':
        return left >= 1;
      case 'R':
        return left + width - 1 <= 78;
      case 'U':
        return top >= 1;
      case 'D':
        return top + height - 1 <= 23;
    }
    return false;
  }
};

// The distribution draws int because the standard does not allow it a byte-sized type.
std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(byte(rng));
  return v;
}

int Pick(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

TEST(WindowProperty, RandomMovesKeepWindowAndBackgroundInPlace) {
  const char kLetters[] = {'L', 'R', 'U', 'D'};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    Screen s;
    // The mode is set before any drawing, since the mover works out the page segment from the
    // current mode on each call.
    if (seed % 5 == 0) s.pc.SetVideoMode(7);

    // A background is snapshotted, then partly redrawn, so that the
    // snapshot and the untouched screen differ; then the window is drawn.
    Expected e;
    e.snapshot = RandomBytes(rng, kPageBytes);
    s.Show(e.snapshot);
    // "S" ignores the corners, so arbitrary ones, even above 255, must make no difference.
    s.Window(Pick(rng, 0, 300), Pick(rng, 0, 300), 0, 0, "S");
    ASSERT_EQ(s.Snapshot(), e.snapshot);
    auto screen = e.snapshot;
    for (int i = 0; i < 1500; ++i)
      screen[static_cast<size_t>(Pick(rng, 0, kPageBytes - 1))] ^= 0x5A;
    // Seeds divisible by 7 get a full-height window, which forces top to 0 and holds every "U" and
    // "D"; those divisible by 11 do the same for width, "L" and "R".
    e.height = seed % 7 == 0 ? 25 : Pick(rng, 1, 10);
    e.width = seed % 11 == 0 ? 80 : Pick(rng, 1, 30);
    e.top = Pick(rng, 0, 25 - e.height);
    e.left = Pick(rng, 0, 80 - e.width);
    e.window = RandomBytes(rng, static_cast<size_t>(e.height * e.width * 2));
    // Saved before the window is drawn into screen, so it keeps the background alone.
    e.screen = screen;
    for (int r = 0; r < e.height; ++r)
      for (int c = 0; c < e.width; ++c)
        for (size_t b = 0; b < 2; ++b)
          screen[At(e.top + r, e.left + c) + b] =
              e.window[static_cast<size_t>((r * e.width + c) * 2) + b];
    s.Show(screen);
    e.Visit();
    ASSERT_EQ(s.Copy(), e.Page());

    const uint32_t base = ModelPc::Linear(s.pc.TextSegment(), 0);
    std::vector<uint8_t> outside(s.pc.Memory(), s.pc.Memory() + ModelPc::kMemorySize);
    for (int step = 0; step < 150; ++step) {
      const char letter = kLetters[Pick(rng, 0, 3)];
      const int bottom = e.top + e.height - 1, right = e.left + e.width - 1;
      // Decided from the position before the call, as the corners passed are.
      const bool moves = e.CanMove(letter);
      s.Window(e.top, e.left, bottom, right, std::string(1, letter).c_str());
      if (moves) {
        e.top += letter == 'U' ? -1 : letter == 'D' ? 1 : 0;
        e.left += letter == 'L' ? -1 : letter == 'R' ? 1 : 0;
        e.Visit();
      }
      ASSERT_EQ(s.Copy(), e.Page()) << "step " << step << " " << letter << (moves ? "" : " (held)");
    }
    // Nothing outside the page was written, and the snapshot never changed.
    std::copy(s.Page(), s.Page() + kPageBytes, outside.begin() + base);
    // The live page was just copied into outside, so a difference can only lie beyond the page.
    EXPECT_TRUE(std::equal(outside.begin(), outside.end(), s.pc.Memory()));
    EXPECT_EQ(s.Snapshot(), e.snapshot);
  }
}

}  // namespace
}  // namespace fn::test
