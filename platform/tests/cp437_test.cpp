// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace fn {
namespace {

// Checks the code page 437 conversions both ways: single codes to their glyphs, codes through
// UTF-8 and back, and byte strings that must pass through unchanged where they hold no convertible
// character.
TEST(Cp437, GlyphsOfTheControlCodesAndTheHighHalf) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode(0x1F), U'\u25BC');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(Cp437ToUtf8(0xCD), "\u2550");
}

TEST(Cp437, EveryCodeComesBackFromItsUtf8) {
  // Code 0 is left out: it gives a blank, as 20h does, so it cannot come back as itself.
  for (int code = 1; code < 256; ++code) {
    const std::string text = Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_EQ(Utf8ToCp437(text), std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(Cp437, BytesThatAreNoCharacterStayAsTheyAre) {
  // In the last case the literals are split because b would otherwise be read as another hex digit
  // of the escape.
  const struct {
    std::string in, out;
  } cases[] = {
      {"\xC9\xCD\xBB", "\xC9\xCD\xBB"},  // code page 437 bytes already
      {"\xE2\x95", "\xE2\x95"},          // cut short
      {"\xC0\x80", "\xC0\x80"},          // an overlong NUL
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign has no code
      {"a\xE2\x95\x94"
       "b",
       "a\xC9"
       "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.in), c.out);
}

}  // namespace
}  // namespace fn
