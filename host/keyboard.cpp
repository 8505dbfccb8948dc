// SPDX-License-Identifier: MIT
#include "host/keyboard.h"

#include "platform/cp437.h"

namespace fn::host {

namespace {

// Turns what a terminal sends into the ASCII and scan code pairs of a PC keyboard. Single
// characters go through KeyFromChar. Keys that arrive as escape sequences are listed by
// ExtraKeySequences with their TermKey and modifiers, and KeyFromTermKey turns such a pair into a
// PC key by way of kPcKeys. That table is indexed by TermKey's value, so its rows must follow the
// enumerators' order; the static_assert checks only their number.
struct PcKey {
  uint8_t ascii;
  uint8_t scan;
  uint8_t ctrlScan;   // with Ctrl, as an extended key; 0: the PC has none, plain key
  uint8_t shiftScan;  // with Shift, as an extended key; 0: the plain scan code
};

// By TermKey, in its order. Keypad keys give what the BIOS gives with Num
// Lock on; the keypad's 5 without Num Lock comes as an extended key.
// clang-format off
constexpr PcKey kPcKeys[] = {
    {0, 0x47, 0x77, 0},    {0, 0x4F, 0x75, 0},    {0, 0x48, 0, 0},       {0, 0x50, 0, 0},
    {0, 0x4B, 0x73, 0},    {0, 0x4D, 0x74, 0},    {0, 0x49, 0x84, 0},    {0, 0x51, 0x76, 0},
    {0, 0x52, 0, 0},       {0, 0x53, 0, 0},
    {0, 0x3B, 0x5E, 0x54}, {0, 0x3C, 0x5F, 0x55}, {0, 0x3D, 0x60, 0x56}, {0, 0x3E, 0x61, 0x57},
    {0, 0x3F, 0x62, 0x58}, {0, 0x40, 0x63, 0x59}, {0, 0x41, 0x64, 0x5A}, {0, 0x42, 0x65, 0x5B},
    {0, 0x43, 0x66, 0x5C}, {0, 0x44, 0x67, 0x5D},
    {0, 0x4C, 0, 0},
    {'-', 0x4A, 0, 0},     {'+', 0x4E, 0, 0},     {0x0D, 0x1C, 0, 0},    {'*', 0x37, 0, 0},
    {'/', 0x35, 0, 0},
    {'0', 0x52, 0, 0},     {'1', 0x4F, 0, 0},     {'2', 0x50, 0, 0},     {'3', 0x51, 0, 0},
    {'4', 0x4B, 0, 0},     {'5', 0x4C, 0, 0},     {'6', 0x4D, 0, 0},     {'7', 0x47, 0, 0},
    {'8', 0x48, 0, 0},     {'9', 0x49, 0, 0},     {'.', 0x53, 0, 0},
    {0, 0x0F, 0, 0},
};
// clang-format on
static_assert(std::size(kPcKeys) == static_cast<size_t>(TermKey::BackTab) + 1);

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
Modifiers FromParameter(int m) {
  // Modifiers takes Shift, Ctrl, Alt, so the bits 4 and 2 change places here. Parameter 6 gives
  // bits 5: Shift and Ctrl.
  const int bits = m - 1;
  return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

std::vector<KeySequence> MakeSequences() {
  std::vector<KeySequence> s;
  const std::string esc = "\033";
  struct Final {
    char c;
    TermKey key;
  };
  // CSI and SS3 forms ending in a letter.
  const Final letters[] = {{'A', TermKey::Up},        {'B', TermKey::Down}, {'C', TermKey::Right},
                           {'D', TermKey::Left},      {'F', TermKey::End},  {'H', TermKey::Home},
                           {'E', TermKey::PadCentre}, {'P', TermKey::F1},   {'Q', TermKey::F2},
                           {'R', TermKey::F3},        {'S', TermKey::F4}};
  // CSI n ~ forms.
  struct Tilde {
    int n;
    TermKey key;
  };
  // Home and End each have two numbers, since terminals differ in which they send; 16 is a gap in
  // the numbering, so F6 follows F5 at 17.
  const Tilde tildes[] = {{1, TermKey::Home}, {2, TermKey::Ins},  {3, TermKey::Del},
                          {4, TermKey::End},  {5, TermKey::PgUp}, {6, TermKey::PgDn},
                          {7, TermKey::Home}, {8, TermKey::End},  {11, TermKey::F1},
                          {12, TermKey::F2},  {13, TermKey::F3},  {14, TermKey::F4},
                          {15, TermKey::F5},  {17, TermKey::F6},  {18, TermKey::F7},
                          {19, TermKey::F8},  {20, TermKey::F9},  {21, TermKey::F10}};
  for (const Final& f : letters) {
    // F1 to F4 get no bare CSI form, only SS3, but take part in the modified CSI forms below like
    // the other keys.
    if (f.c != 'P' && f.c != 'Q' && f.c != 'R' && f.c != 'S')
      s.push_back({esc + "[" + f.c, f.key, {}});
    s.push_back({esc + "O" + f.c, f.key, {}});
    // 1 would mean no modifier, so the parameters run from 2 (Shift) to 8 (Shift, Alt and Ctrl).
    // ESC [1;5A is Ctrl+Up.
    for (int m = 2; m <= 8; ++m)
      s.push_back({esc + "[1;" + std::to_string(m) + f.c, f.key, FromParameter(m)});
  }
  for (const Tilde& t : tildes) {
    s.push_back({esc + "[" + std::to_string(t.n) + "~", t.key, {}});
    for (int m = 2; m <= 8; ++m)
      s.push_back({esc + "[" + std::to_string(t.n) + ";" + std::to_string(m) + "~", t.key,
                   FromParameter(m)});
    // rxvt: $ for Shift, ^ for Ctrl.
    s.push_back({esc + "[" + std::to_string(t.n) + "$", t.key, Modifiers{true, false, false}});
    s.push_back({esc + "[" + std::to_string(t.n) + "^", t.key, Modifiers{false, true, false}});
  }
  // rxvt's arrows: lower case for Shift (CSI) and Ctrl (SS3).
  const Final rxvt[] = {
      {'a', TermKey::Up}, {'b', TermKey::Down}, {'c', TermKey::Right}, {'d', TermKey::Left}};
  // These letters stay apart from the upper case ones above and from the keypad's below, so no SS3
  // sequence stands for two keys.
  for (const Final& f : rxvt) {
    s.push_back({esc + "[" + f.c, f.key, Modifiers{true, false, false}});
    s.push_back({esc + "O" + f.c, f.key, Modifiers{false, true, false}});
  }
  // The keypad in application mode.
  const Final pad[] = {
      {'p', TermKey::PadDigit0}, {'q', TermKey::PadDigit1}, {'r', TermKey::PadDigit2},
      {'s', TermKey::PadDigit3}, {'t', TermKey::PadDigit4}, {'u', TermKey::PadDigit5},
      {'v', TermKey::PadDigit6}, {'w', TermKey::PadDigit7}, {'x', TermKey::PadDigit8},
      {'y', TermKey::PadDigit9}, {'n', TermKey::PadPoint},  {'M', TermKey::PadEnter},
      {'m', TermKey::PadMinus},  {'k', TermKey::PadPlus},   {'j', TermKey::PadStar},
      {'o', TermKey::PadSlash}};
  for (const Final& f : pad) s.push_back({esc + "O" + f.c, f.key, {}});
  // Shift is set because it is part of the key itself; kPcKeys has no Shift code for BackTab, so
  // the plain scan code 0x0F stays.
  s.push_back({esc + "[Z", TermKey::BackTab, Modifiers{true, false, false}});
  return s;
}

}  // namespace

std::optional<Key> KeyFromChar(char32_t c) {
  switch (c) {
    case 0x00:
      return Key{0x00, 0x03, false};  // Ctrl+@: ASCII 0, so an extended key
    case 0x08:
    case 0x7F:
      return Key{0x08, 0x0E, false};  // terminals send DEL for Backspace
    case 0x09:
      return Key{0x09, 0x0F, false};
    case 0x0A:
      return Key{0x0A, 0x1C, false};  // Ctrl+Enter
    case 0x0D:
      return Key{0x0D, 0x1C, false};
    case 0x1B:
      return Key{0x1B, 0x01, false};
    case 0x1C:
      return Key{0x1C, 0x2B, false};
    case 0x1D:
      return Key{0x1D, 0x1B, false};
    case 0x1E:
      return Key{0x1E, 0x07, false};
    case 0x1F:
      return Key{0x1F, 0x0C, false};
    default:
      break;
  }
  // Ctrl+A to Ctrl+Z are 1 to 26, and the scan code is that of the letter: 3 gives 'c'.
  if (c < 0x20)
    return Key{static_cast<uint8_t>(c), ScanCodeOf(static_cast<char>('a' + c - 1)), false};
  if (c < 0x7F) return Key{static_cast<uint8_t>(c), ScanCodeOf(static_cast<char>(c)), false};
  // Searches the upper half of code page 437 backwards, from character to code. No single key is
  // known for such a character, so the scan code is 0.
  for (int code = 0x80; code < 0x100; ++code)
    if (Cp437ToUnicode(static_cast<uint8_t>(code)) == c)
      return Key{static_cast<uint8_t>(code), 0, false};
  return std::nullopt;
}

// Ctrl wins over Shift where the key has a Ctrl code: F1 gives 0x3B, with Shift 0x54, with Ctrl or
// both 0x5E. A key without one, such as Up, falls through to the Shift code or its plain one. Alt
// does not change the result.
Key KeyFromTermKey(TermKey key, Modifiers mods) {
  const PcKey& k = kPcKeys[static_cast<size_t>(key)];
  Key out{k.ascii, k.scan, mods.shift};
  if (mods.ctrl && k.ctrlScan != 0) {
    // An extended key is told by ASCII 0, its scan code then saying which it is.
    out.ascii = 0;
    out.scan = k.ctrlScan;
  } else if (mods.shift && k.shiftScan != 0) {
    out.scan = k.shiftScan;
  }
  return out;
}

const std::vector<KeySequence>& ExtraKeySequences() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<KeySequence> sequences = MakeSequences();
  return sequences;
}

}  // namespace fn::host
