// SPDX-License-Identifier: MIT
#include "platform/key_names.h"

namespace fn {

// clang-format off
const NamedKey kNamedKeys[] = {
    {"Esc", 0x1B, scan::kEsc},     {"Enter", 0x0D, scan::kEnter}, {"Tab", 0x09, scan::kTab},
    {"Space", 0x20, scan::kSpace}, {"Backspace", 0x08, scan::kBackspace},
    {"Home", 0, scan::kHome},      {"End", 0, scan::kEnd},        {"Up", 0, scan::kUp},
    {"Down", 0, scan::kDown},      {"Left", 0, scan::kLeft},      {"Right", 0, scan::kRight},
    {"PgUp", 0, scan::kPgUp},      {"PgDn", 0, scan::kPgDn},      {"Ins", 0, scan::kIns},
    {"Del", 0, scan::kDel},        {"F1", 0, scan::kF1},          {"F2", 0, scan::kF1 + 1},
    {"F3", 0, scan::kF1 + 2},      {"F4", 0, scan::kF1 + 3},      {"F5", 0, scan::kF1 + 4},
    {"F6", 0, scan::kF1 + 5},      {"F7", 0, scan::kF1 + 6},      {"F8", 0, scan::kF1 + 7},
    {"F9", 0, scan::kF1 + 8},      {"F10", 0, scan::kF10},        {"Ctrl-C", 0x03, scan::kC},
    {"Grey-", 0, scan::kGreyMinus}, {"Grey+", 0, scan::kGreyPlus}, {"Pad5", 0, scan::kPad5},
};
// clang-format on
const size_t kNamedKeyCount = sizeof kNamedKeys / sizeof kNamedKeys[0];

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to case. Only the second string ends in a NUL; the first is a slice
// bounded by its length, so the loop must stop at the end of either one.
bool SameName(const char* a, size_t length, const char* b) {
  size_t i = 0;
  for (; i < length; ++i)
    if (b[i] == '\0' || Lower(a[i]) != Lower(b[i])) return false;
  // Rejects a mere prefix: "F1" matches two characters of "F10", but the next one is '0', not the
  // end.
  return b[i] == '\0';
}

}  // namespace

uint8_t ScanCodeOf(char c) {
  static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                     "\\zxcvbnm,./"};
  static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "|ZXCVBNM<>?"};
  // The scan code of each row's first key; keys along a row have consecutive codes. 'd' is at
  // index 2 of the third row, so 0x1E + 2 gives 0x20, and 'D' finds the same key through the
  // shifted row.
  static const uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2B};
  if (c == ' ') return scan::kSpace;
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i] != '\0'; ++i)
      if (rows[r][i] == c || shifted[r][i] == c) return static_cast<uint8_t>(starts[r] + i);
  return 0;
}

bool KeyNamed(const char* name, size_t length, Key* key) {
  bool shift = false;
  // Needs a character after the prefix, so "S" alone is the letter and "S--" is Shift with the
  // minus key.
  if (length > 2 && (name[0] == 'S' || name[0] == 's') && name[1] == '-') {
    shift = true;
    name += 2;
    length -= 2;
  }
  // A blank is left out here and has to be spelled "Space". The character goes into the key as
  // written, with or without the prefix.
  if (length == 1 && name[0] >= 0x21 && name[0] <= 0x7E) {
    *key = Key{static_cast<uint8_t>(name[0]), ScanCodeOf(name[0]), shift};
    return true;
  }
  for (size_t i = 0; i < kNamedKeyCount; ++i) {
    if (SameName(name, length, kNamedKeys[i].name)) {
      *key = Key{kNamedKeys[i].ascii, kNamedKeys[i].scan, shift};
      return true;
    }
  }
  // An empty or unknown name ends here with *key untouched.
  return false;
}

}  // namespace fn
