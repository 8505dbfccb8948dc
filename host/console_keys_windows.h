// SPDX-License-Identifier: MIT
#pragma once
// Keys from the Windows console as the PC's BIOS would deliver them: the
// console's key event carries the keyboard's scan code, the character typed
// and the state of Shift, Ctrl and Alt.
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/pc.h"

namespace fn::host {

// What a key-down event of the console holds (KEY_EVENT_RECORD's fields).
struct ConsoleKeyEvent {
  uint16_t virtualKey = 0;    // VK_ code
  uint16_t scan = 0;          // the keyboard's scan code
  char16_t character = 0;     // the character typed, 0: none
  uint32_t controlState = 0;  // SHIFT_PRESSED, LEFT_CTRL_PRESSED, ... as the console gives them
};

// The key the BIOS gives for one key press, or none for keys that give none
// (Shift, Ctrl, Alt, Caps Lock alone; characters the PC cannot type).
std::optional<Key> KeyFromConsole(const ConsoleKeyEvent& event);

// Key presses as they arrive, each repeat of a held key a key of its own.
class ConsoleKeys {
 public:
  void Add(const ConsoleKeyEvent& event, int repeat);
  std::optional<Key> Next();
  bool Empty() const { return keys_.empty(); }

  static constexpr int kBufferedKeys = 15;

 private:
  std::deque<Key> keys_;
};

}  // namespace fn::host
