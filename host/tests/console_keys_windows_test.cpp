// SPDX-License-Identifier: MIT
// Key events of the Windows console as the BIOS gives the keys.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/console_keys_windows.h"

namespace fn::host {
namespace {

// One event and the key it must give; an empty key means the event must give none.
struct Case {
  const char* what;
  ConsoleKeyEvent event;
  std::optional<Key> key;  // ascii, scan, shift
};

// Each event lists the virtual key, scan code, character and control state. Keys without a
// character have ascii 0, and their scan is the BIOS's code for the combination, not always the
// key's own: Ctrl+Right arrives as 0x4D and gives 0x74, Shift+F1 arrives as 0x3B and gives 0x54.
TEST(ConsoleKeys, EventsGiveTheBiosKeys) {
  const DWORD shift = SHIFT_PRESSED, ctrl = LEFT_CTRL_PRESSED, alt = LEFT_ALT_PRESSED;
  const Case cases[] = {
      {"PgDn", {VK_NEXT, 0x51, 0, ENHANCED_KEY}, Key{0, 0x51, false}},
      {"Shift+Right", {VK_RIGHT, 0x4D, 0, ENHANCED_KEY | shift}, Key{0, 0x4D, true}},
      {"Ctrl+Right", {VK_RIGHT, 0x4D, 0, ENHANCED_KEY | ctrl}, Key{0, 0x74, false}},
      {"End", {VK_END, 0x4F, 0, 0}, Key{0, 0x4F, false}},
      {"Shift+F1", {VK_F1, 0x3B, 0, shift}, Key{0, 0x54, true}},
      {"Esc", {VK_ESCAPE, 0x01, 0x1B, 0}, Key{0x1B, 0x01, false}},
      {"Esc without its character, as Wine gives it",
       {VK_ESCAPE, 0x01, 0, 0},
       Key{0x1B, 0x01, false}},
      {"an unknown key, as Wine gives it", {0, 0, 0, 0}, std::nullopt},
      {"Enter", {VK_RETURN, 0x1C, 0x0D, 0}, Key{0x0D, 0x1C, false}},
      {"keypad Enter", {VK_RETURN, 0x1C, 0x0D, ENHANCED_KEY}, Key{0x0D, 0x1C, false}},
      {"A", {'A', 0x1E, u'A', shift}, Key{'A', 0x1E, true}},
      {"a", {'A', 0x1E, u'a', 0}, Key{'a', 0x1E, false}},
      // The scan code is the key's, wherever the layout puts the letter.
      {"z on a German keyboard", {'Z', 0x15, u'z', 0}, Key{'z', 0x15, false}},
      {"Ctrl+C, a key and no signal", {'C', 0x2E, 0x03, ctrl}, Key{0x03, 0x2E, false}},
      {"Alt+A", {'A', 0x1E, u'a', alt}, Key{0, 0x1E, false}},
      {"Alt+1", {'1', 0x02, u'1', alt}, Key{0, 0x78, false}},
      {"Alt+0", {'0', 0x0B, u'0', alt}, Key{0, 0x81, false}},
      {"Alt+F4", {VK_F4, 0x3E, 0, alt}, Key{0, 0x6B, false}},
      {"AltGr+Q: @",
       {'Q', 0x10, u'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED},
       Key{'@', 0x10, false}},
      {"keypad 7 with Num Lock", {VK_NUMPAD7, 0x47, u'7', NUMLOCK_ON}, Key{'7', 0x47, false}},
      {"keypad 5 without Num Lock", {VK_CLEAR, 0x4C, 0, 0}, Key{0, 0x4C, false}},
      {"Shift+Tab", {VK_TAB, 0x0F, 0x09, shift}, Key{0, 0x0F, true}},
      {"Backspace", {VK_BACK, 0x0E, 0x08, 0}, Key{0x08, 0x0E, false}},
      {"Ctrl+Backspace", {VK_BACK, 0x0E, 0x7F, ctrl}, Key{0x7F, 0x0E, false}},
      {"e acute: code page 437", {0xDE, 0x28, u'\u00e9', 0}, Key{0x82, 0, false}},
      {"a character the PC lacks", {'E', 0x12, u'\u20ac', RIGHT_ALT_PRESSED | ctrl}, std::nullopt},
      {"Shift alone", {VK_SHIFT, 0x2A, 0, shift}, std::nullopt},
      {"Caps Lock", {VK_CAPITAL, 0x3A, 0, CAPSLOCK_ON}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = KeyFromConsole(c.event);
    // This must stop the test on a mismatch: the comparisons below read c.key, which would be
    // empty if a key came where none was expected.
    ASSERT_EQ(got.has_value(), c.key.has_value()) << c.what;
    // Both are empty here, so there are no fields to compare.
    if (!got) continue;
    EXPECT_EQ(got->ascii, c.key->ascii) << c.what;
    EXPECT_EQ(got->scan, c.key->scan) << c.what;
    EXPECT_EQ(got->shift, c.key->shift) << c.what;
  }
}

// Add queues a key as often as its repeat count says and Next takes them out in order, giving
// nothing once the queue is empty.
TEST(ConsoleKeys, RepeatsAreKeysUpToWhatTheBiosHolds) {
  ConsoleKeys keys;
  keys.Add({VK_DOWN, 0x50, 0, ENHANCED_KEY}, 3);
  keys.Add({VK_SHIFT, 0x2A, 0, SHIFT_PRESSED}, 1);  // gives nothing
  keys.Add({'X', 0x2D, u'x', 0}, 0);                // a count of 0 is one press
  // Three Downs and then x show that the order is kept and that the lone Shift between them left
  // no entry.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(keys.Next()->scan, 0x50);
  EXPECT_EQ(keys.Next()->ascii, 'x');
  // The queue has to be empty here, or the count below would include older keys.
  EXPECT_FALSE(keys.Next());
  // Far more repeats than the queue holds: those beyond kBufferedKeys are dropped, so the loop
  // below counts exactly that many.
  keys.Add({VK_DOWN, 0x50, 0, ENHANCED_KEY}, 500);
  int n = 0;
  while (keys.Next()) ++n;
  EXPECT_EQ(n, ConsoleKeys::kBufferedKeys);
}

}  // namespace
}  // namespace fn::host
