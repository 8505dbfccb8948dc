// SPDX-License-Identifier: MIT
#include "host/keyboard.h"

#include <gtest/gtest.h>

#include <set>

namespace fn::host {
namespace {

struct TermKeyCase {
  TermKey key;
  Modifiers mods;
  uint8_t ascii, scan;
  bool shift;
};

TEST(KeyFromTermKey, GivesTheBiosCodesWithTheShiftState) {
  const Modifiers none, shift{true, false, false}, ctrl{false, true, false};
  // clang-format off
  const TermKeyCase cases[] = {
      {TermKey::Home, none, 0, 0x47, false},  {TermKey::Up, none, 0, 0x48, false},
      {TermKey::PgUp, none, 0, 0x49, false},  {TermKey::Left, none, 0, 0x4B, false},
      {TermKey::Right, none, 0, 0x4D, false}, {TermKey::End, none, 0, 0x4F, false},
      {TermKey::Down, none, 0, 0x50, false},  {TermKey::PgDn, none, 0, 0x51, false},
      {TermKey::Ins, none, 0, 0x52, false},   {TermKey::Del, none, 0, 0x53, false},
      {TermKey::F1, none, 0, 0x3B, false},    {TermKey::F10, none, 0, 0x44, false},
      // Shift keeps the scan code of the cursor keys and sets the flag.
      {TermKey::PgUp, shift, 0, 0x49, true},  {TermKey::PgDn, shift, 0, 0x51, true},
      {TermKey::Left, shift, 0, 0x4B, true},  {TermKey::Right, shift, 0, 0x4D, true},
      {TermKey::End, shift, 0, 0x4F, true},
      // Function keys and Ctrl have codes of their own.
      {TermKey::F1, shift, 0, 0x54, true},    {TermKey::F10, ctrl, 0, 0x67, false},
      {TermKey::Left, ctrl, 0, 0x73, false},  {TermKey::PgUp, ctrl, 0, 0x84, false},
      {TermKey::Up, ctrl, 0, 0x48, false},    // none on the PC: the plain key
      // The keypad as with Num Lock on; its 5 without comes as extended 4Ch.
      {TermKey::PadMinus, none, '-', 0x4A, false}, {TermKey::PadPlus, none, '+', 0x4E, false},
      {TermKey::PadDigit7, none, '7', 0x47, false}, {TermKey::PadCentre, none, 0, 0x4C, false},
      {TermKey::PadEnter, none, 0x0D, 0x1C, false}, {TermKey::BackTab, shift, 0, 0x0F, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Key k = KeyFromTermKey(c.key, c.mods);
    EXPECT_EQ(k.ascii, c.ascii) << static_cast<int>(c.key);
    EXPECT_EQ(k.scan, c.scan) << static_cast<int>(c.key);
    EXPECT_EQ(k.shift, c.shift) << static_cast<int>(c.key);
  }
}

TEST(KeyFromChar, GivesAsciiWithItsScanCode) {
  struct Case {
    char32_t c;
    uint8_t ascii, scan;
  };
  // clang-format off
  const Case cases[] = {
      {0x1B, 0x1B, 0x01}, {0x0D, 0x0D, 0x1C}, {0x09, 0x09, 0x0F}, {0x7F, 0x08, 0x0E},
      {0x03, 0x03, 0x2E},  // Ctrl+C is a key like any other
      {'a', 'a', 0x1E},   {'Q', 'Q', 0x10},   {'q', 'q', 0x10},   {'5', '5', 0x06},
      {' ', ' ', 0x39},   {'~', '~', 0x29},   {0x1C, 0x1C, 0x2B},
      {U'\u00e9', 0x82, 0x00},  // é is code page 437's 82h
      {U'\u2592', 0xB1, 0x00},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto k = KeyFromChar(c.c);
    ASSERT_TRUE(k.has_value()) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(k->ascii, c.ascii) << static_cast<uint32_t>(c.c);
    EXPECT_EQ(k->scan, c.scan) << static_cast<uint32_t>(c.c);
    EXPECT_FALSE(k->shift);
  }
  EXPECT_FALSE(KeyFromChar(U'\u20ac').has_value());  // € is not on the PC
}

TEST(ExtraKeySequences, KnowTheShiftedKeysXtermAndTmuxSend) {
  struct Case {
    const char* sequence;
    TermKey key;
    bool shift, ctrl;
  };
  const Case cases[] = {
      {"\033[5;2~", TermKey::PgUp, true, false}, {"\033[6;2~", TermKey::PgDn, true, false},
      {"\033[1;2D", TermKey::Left, true, false}, {"\033[1;2C", TermKey::Right, true, false},
      {"\033[1;2F", TermKey::End, true, false},  {"\033[1;5D", TermKey::Left, false, true},
      {"\033[4~", TermKey::End, false, false},   {"\033[1~", TermKey::Home, false, false},
      {"\033[6$", TermKey::PgDn, true, false},   {"\033Om", TermKey::PadMinus, false, false},
  };
  const auto& all = ExtraKeySequences();
  for (const auto& c : cases) {
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const KeySequence& s) { return s.sequence == c.sequence; });
    ASSERT_NE(it, all.end()) << c.sequence + 1;
    EXPECT_EQ(it->key, c.key) << c.sequence + 1;
    EXPECT_EQ(it->mods.shift, c.shift) << c.sequence + 1;
    EXPECT_EQ(it->mods.ctrl, c.ctrl) << c.sequence + 1;
  }
  // One sequence, one key: a second binding would silently win over the first.
  std::set<std::string> seen;
  for (const auto& s : all) EXPECT_TRUE(seen.insert(s.sequence).second) << s.sequence.substr(1);
}

}  // namespace
}  // namespace fn::host
