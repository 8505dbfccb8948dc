#include "platform/key_names.h"

namespace fn {

// clang-format off
const NamedKey kNamedKeys[] = {
    {"Esc", 0x1B, 0x01},   {"Enter", 0x0D, 0x1C}, {"Tab", 0x09, 0x0F},   {"Space", 0x20, 0x39},
    {"Backspace", 0x08, 0x0E}, {"Home", 0, 0x47}, {"End", 0, 0x4F},      {"Up", 0, 0x48},
    {"Down", 0, 0x50},     {"Left", 0, 0x4B},     {"Right", 0, 0x4D},    {"PgUp", 0, 0x49},
    {"PgDn", 0, 0x51},     {"Ins", 0, 0x52},      {"Del", 0, 0x53},      {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},       {"F3", 0, 0x3D},       {"F4", 0, 0x3E},       {"F5", 0, 0x3F},
    {"F6", 0, 0x40},       {"F7", 0, 0x41},       {"F8", 0, 0x42},       {"F9", 0, 0x43},
    {"F10", 0, 0x44},      {"Ctrl-C", 0x03, 0x2E}, {"Grey-", 0, 0x4A},   {"Grey+", 0, 0x4E},
    {"Pad5", 0, 0x4C},
};
// clang-format on
const size_t kNamedKeyCount = sizeof kNamedKeys / sizeof kNamedKeys[0];

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char* a, size_t length, const char* b) {
  size_t i = 0;
  for (; i < length; ++i)
    if (b[i] == '\0' || Lower(a[i]) != Lower(b[i])) return false;
  return b[i] == '\0';
}

}  // namespace

uint8_t ScanCodeOf(char c) {
  static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                     "\\zxcvbnm,./"};
  static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "|ZXCVBNM<>?"};
  static const uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2B};
  if (c == ' ') return 0x39;
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i] != '\0'; ++i)
      if (rows[r][i] == c || shifted[r][i] == c) return static_cast<uint8_t>(starts[r] + i);
  return 0;
}

bool KeyNamed(const char* name, size_t length, Key* key) {
  bool shift = false;
  if (length > 2 && (name[0] == 'S' || name[0] == 's') && name[1] == '-') {
    shift = true;
    name += 2;
    length -= 2;
  }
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
  return false;
}

}  // namespace fn
