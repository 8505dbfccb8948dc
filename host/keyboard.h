// SPDX-License-Identifier: MIT
#pragma once
// Keys from a terminal as the PC's BIOS would deliver them: an ASCII code and
// a scan code, with the Shift state beside. The terminal layer decodes the
// terminal's escape sequences into a TermKey and modifiers; this part knows
// the PC keyboard.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "model/model_pc.h"

namespace fn::host {

// The keys that arrive as escape sequences.
enum class TermKey : uint8_t {
  Home,
  End,
  Up,
  Down,
  Left,
  Right,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  PadCentre,  // keypad 5 without Num Lock
  PadMinus,
  PadPlus,
  PadEnter,
  PadStar,
  PadSlash,
  PadDigit0,
  PadDigit1,
  PadDigit2,
  PadDigit3,
  PadDigit4,
  PadDigit5,
  PadDigit6,
  PadDigit7,
  PadDigit8,
  PadDigit9,
  PadPoint,
  BackTab,  // Shift+Tab
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// A character typed: ASCII with its scan code (control characters as Ctrl
// with their letter); anything else as its code page 437 code with scan code
// 0. Characters that the PC cannot type give nothing.
std::optional<Key> KeyFromChar(char32_t c);

// A key with modifiers as the BIOS gives it. Extended keys have ASCII 0;
// Ctrl and Shift pick the scan codes the PC has for them.
Key KeyFromTermKey(TermKey key, Modifiers mods = {});

// Escape sequences that terminals send for keys with modifiers (xterm's
// CSI 1;2A and CSI 6;2~ forms, which tmux sends too, and rxvt's), for the
// terminal layer to register beside what the terminal description knows.
struct KeySequence {
  std::string sequence;
  TermKey key;
  Modifiers mods;
};
const std::vector<KeySequence>& ExtraKeySequences();

}  // namespace fn::host
