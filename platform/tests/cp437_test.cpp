// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace fn {
namespace {

// Pins the conversions between code page 437 and Unicode in both directions. The lenient
// Utf8ToCp437 passes on the bytes it cannot convert, while Utf8ToCp437Exact refuses the whole text
// and says why. Of the two whole-string forms going the other way, one keeps the control codes and
// one shows their glyphs, and the exact conversion must take both back.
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
  // Starts at 1 because code 0 has a space as its glyph, which would come back as 0x20.
  for (int code = 1; code < 256; ++code) {
    const std::string text = Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_EQ(Utf8ToCp437(text), std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(Cp437, BytesThatAreNoCharacterStayAsTheyAre) {
  // The last case splits its literals because a hex escape would otherwise take in the b after it.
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

namespace fn {
namespace {

TEST(Cp437, ExactConversionTakesEveryCodeAndRefusesTheRest) {
  const struct {
    std::string in;
    bool ok;
    std::string out;  // the codes, or the refusal
  } cases[] = {
      {"CAF\u00C9", true, "CAF\x90"},
      {"\u00E9\u2554\u2550\u2557", true, "\x82\xC9\xCD\xBB"},
      {"\x01\u263A\x7F\u2302", true, "\x01\x01\x7F\x7F"},  // controls and their glyphs
      {"\u00A0\u00DF\u03B1", true, "\xFF\xE1\xE0"},
      {"", true, ""},
      {"\u0421\u0447", false, "\"\u0421\" (U+0421) has no code page 437 form"},
      {"ab\u20AC", false, "\"\u20AC\" (U+20AC) has no code page 437 form"},
      {"\U0001F600", false, "\"\U0001F600\" (U+1F600) has no code page 437 form"},
      {"x\x82", false, "byte 82 at 1 is not UTF-8"},          // code page 437 already
      {"\xE2\x95", false, "byte E2 at 0 is not UTF-8"},       // cut short
      {"\xC0\x80", false, "byte C0 at 0 is not UTF-8"},       // an overlong NUL
      {"\xED\xA0\x80", false, "byte ED at 0 is not UTF-8"},   // a lone surrogate
      {"\xF4\x90\x80\x80", false, "byte F4 at 0 is not UTF-8"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    // The marker shows whether a refusal leaves out alone, even when good characters come first,
    // as in the case that begins with ab.
    std::string out = "untouched";
    std::string refused;
    EXPECT_EQ(Utf8ToCp437Exact(c.in, &out, &refused), c.ok) << c.in;
    EXPECT_EQ(c.ok ? out : refused, c.out) << c.in;
    if (!c.ok) {
      EXPECT_EQ(out, "untouched");
    }
  }
}

TEST(Cp437, TextKeepsControlsAndScreenShowsGlyphs) {
  // The length 9 is given because the leading NUL would otherwise end the string at once; the
  // literal breaks before A, which is itself a hex digit.
  const std::string codes("\x00\x01\r\n\x7F"
                          "A\x82\xC9\xFF",
                          9);
  EXPECT_EQ(Cp437TextToUtf8(codes), std::string("\x00\x01\r\n\x7F", 5) + "A\u00E9\u2554\u00A0");
  EXPECT_EQ(Cp437ScreenToUtf8(codes), " \u263A\u266A\u25D9\u2302A\u00E9\u2554\u00A0");
}

// Every code comes back from both forms; code 0 alone shows as a blank.
TEST(Cp437, BothFormsRoundTripEveryCode) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  std::string back;
  // A refusal stops the test here, as back would then hold no result worth comparing.
  ASSERT_TRUE(Utf8ToCp437Exact(Cp437TextToUtf8(all), &back, nullptr));
  EXPECT_EQ(back, all);
  ASSERT_TRUE(Utf8ToCp437Exact(Cp437ScreenToUtf8(all), &back, nullptr));
  EXPECT_EQ(back, " " + all.substr(1));
}

}  // namespace
}  // namespace fn
