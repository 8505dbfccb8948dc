// SPDX-License-Identifier: MIT
#include "host/console_keys_windows.h"

#include <windows.h>

#include <algorithm>

#include "host/keyboard.h"

namespace fn::host {

namespace {

std::optional<TermKey> Named(uint16_t vk, bool enhanced, bool shift) {
  if (vk >= VK_F1 && vk <= VK_F10)
    return static_cast<TermKey>(static_cast<int>(TermKey::F1) + vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
    return static_cast<TermKey>(static_cast<int>(TermKey::PadDigit0) + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_HOME:
      return TermKey::Home;
    case VK_END:
      return TermKey::End;
    case VK_UP:
      return TermKey::Up;
    case VK_DOWN:
      return TermKey::Down;
    case VK_LEFT:
      return TermKey::Left;
    case VK_RIGHT:
      return TermKey::Right;
    case VK_PRIOR:
      return TermKey::PgUp;
    case VK_NEXT:
      return TermKey::PgDn;
    case VK_INSERT:
      return TermKey::Ins;
    case VK_DELETE:
      return TermKey::Del;
    case VK_CLEAR:
      return TermKey::PadCentre;  // keypad 5 without Num Lock
    case VK_SUBTRACT:
      return TermKey::PadMinus;
    case VK_ADD:
      return TermKey::PadPlus;
    case VK_MULTIPLY:
      return TermKey::PadStar;
    case VK_DIVIDE:
      return TermKey::PadSlash;
    case VK_DECIMAL:
      return TermKey::PadPoint;
    case VK_RETURN:
      if (enhanced) return TermKey::PadEnter;
      return std::nullopt;
    case VK_TAB:
      if (shift) return TermKey::BackTab;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Alt with a key of the main block: ASCII 0 and a scan code of its own for
// the digits, the key's scan code for the rest; Alt+F1 to F10 have theirs.
std::optional<Key> AltKey(const ConsoleKeyEvent& e, bool shift) {
  if (e.virtualKey >= VK_F1 && e.virtualKey <= VK_F10)
    return Key{0, static_cast<uint8_t>(0x68 + e.virtualKey - VK_F1), shift};
  if (e.virtualKey >= '1' && e.virtualKey <= '9')
    return Key{0, static_cast<uint8_t>(0x78 + e.virtualKey - '1'), shift};
  if (e.virtualKey == '0') return Key{0, 0x81, shift};
  if (e.virtualKey >= 'A' && e.virtualKey <= 'Z' && e.scan != 0)
    return Key{0, static_cast<uint8_t>(e.scan), shift};
  return std::nullopt;
}

}  // namespace

std::optional<Key> KeyFromConsole(const ConsoleKeyEvent& e) {
  const uint32_t s = e.controlState;
  const bool shift = (s & SHIFT_PRESSED) != 0;
  const bool ctrl = (s & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool alt = (s & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  // AltGr arrives as right Alt with left Ctrl, typing a character of the
  // layout: that character, not an Alt or Ctrl key.
  const bool altGr =
      (s & RIGHT_ALT_PRESSED) != 0 && (s & LEFT_CTRL_PRESSED) != 0 && e.character >= 0x20;
  if (alt && !ctrl && !altGr) {
    if (auto k = AltKey(e, shift)) return k;
  }
  if (auto named = Named(e.virtualKey, (s & ENHANCED_KEY) != 0, shift))
    return KeyFromTermKey(*named, Modifiers{shift, ctrl && !altGr, alt && !altGr});
  char16_t c = e.character;
  // Keys that type a control character, where the console leaves the
  // character out (Wine's does for Esc).
  if (c == 0 && !ctrl && !alt) {
    if (e.virtualKey == VK_ESCAPE) c = 0x1B;
    if (e.virtualKey == VK_RETURN) c = 0x0D;
    if (e.virtualKey == VK_BACK) c = 0x08;
    if (e.virtualKey == VK_TAB) c = 0x09;
  }
  if (c == 0) return std::nullopt;  // Shift, Ctrl, Alt, Caps Lock alone
  // Ctrl+Backspace: DEL, where a terminal's DEL is Backspace itself.
  if (c == 0x7F) return Key{0x7F, 0x0E, shift};
  auto k = KeyFromChar(c);
  if (!k) return std::nullopt;
  // The keyboard's own scan code for ASCII, as the BIOS reads it from the
  // key; characters beyond ASCII come as typed on the keypad, scan code 0.
  if (k->ascii != 0 && k->ascii < 0x80 && e.scan != 0 && e.scan < 0x80)
    k->scan = static_cast<uint8_t>(e.scan);
  k->shift = shift;
  return k;
}

// A held key's repeats count as presses, as many as the BIOS's buffer holds.
void ConsoleKeys::Add(const ConsoleKeyEvent& event, int repeat) {
  auto k = KeyFromConsole(event);
  if (!k) return;
  const int presses = std::clamp(repeat, 1, kBufferedKeys);
  for (int i = 0; i < presses && keys_.size() < kBufferedKeys; ++i) keys_.push_back(*k);
}

std::optional<Key> ConsoleKeys::Next() {
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace fn::host
