// SPDX-License-Identifier: MIT
#pragma once
// Keys by the names that statement files and fnrun's --keys use: a
// printable character stands for itself; Esc, Enter, Tab, Space,
// Backspace, Home, End, Up, Down, Left, Right, PgUp, PgDn, Ins, Del, F1 to
// F10, Ctrl-C, Grey-, Grey+, Pad5 (any case); S- before a key for Shift
// held. Freestanding, so the real-mode runner reads keys as fnrun does.
#include <stddef.h>
#include <stdint.h>

#include "platform/pc.h"

namespace fn {

struct NamedKey {
  const char* name;
  uint8_t ascii;
  uint8_t scan;
};

// The named keys, in the order help lists them.
extern const NamedKey kNamedKeys[];
extern const size_t kNamedKeyCount;

// The scan code of a printable ASCII character on a US keyboard; 0 if none.
uint8_t ScanCodeOf(char c);

// The key of a name of `length` characters; false for a name that is none.
bool KeyNamed(const char* name, size_t length, Key* key);

}  // namespace fn
