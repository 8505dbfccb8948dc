#include "tools/fnrun/keys.h"

#include <cctype>
#include <sstream>

#include "host/keyboard.h"

namespace fn::fnrun {

namespace {

struct NamedKey {
  const char* name;
  uint8_t ascii;
  uint8_t scan;
};

constexpr NamedKey kNamed[] = {
    {"Esc", 0x1B, 0x01},   {"Enter", 0x0D, 0x1C}, {"Tab", 0x09, 0x0F},   {"Space", 0x20, 0x39},
    {"Backspace", 0x08, 0x0E}, {"Home", 0, 0x47}, {"End", 0, 0x4F},      {"Up", 0, 0x48},
    {"Down", 0, 0x50},     {"Left", 0, 0x4B},     {"Right", 0, 0x4D},    {"PgUp", 0, 0x49},
    {"PgDn", 0, 0x51},     {"Ins", 0, 0x52},      {"Del", 0, 0x53},      {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},       {"F3", 0, 0x3D},       {"F4", 0, 0x3E},       {"F5", 0, 0x3F},
    {"F6", 0, 0x40},       {"F7", 0, 0x41},       {"F8", 0, 0x42},       {"F9", 0, 0x43},
    {"F10", 0, 0x44},      {"Ctrl-C", 0x03, 0x2E}, {"Grey-", 0, 0x4A},   {"Grey+", 0, 0x4E},
    {"Pad5", 0, 0x4C},
};

bool SameName(const std::string& a, const char* b) {
  std::string bb = b;
  if (a.size() != bb.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bb[i])))
      return false;
  return true;
}

}  // namespace

std::optional<Key> ParseKey(const std::string& name) {
  std::string n = name;
  bool shift = false;
  if (n.size() > 2 && (n[0] == 'S' || n[0] == 's') && n[1] == '-') {
    shift = true;
    n = n.substr(2);
  }
  if (n.size() == 1 && n[0] >= 0x21 && n[0] <= 0x7E)
    return Key{static_cast<uint8_t>(n[0]), host::ScanCodeOf(n[0]), shift};
  for (const NamedKey& k : kNamed)
    if (SameName(n, k.name)) return Key{k.ascii, k.scan, shift};
  return std::nullopt;
}

std::optional<std::vector<Key>> ParseKeys(const std::string& names, std::string* error) {
  std::vector<Key> keys;
  std::istringstream in(names);
  std::string word;
  while (in >> word) {
    auto k = ParseKey(word);
    if (!k) {
      *error = "unknown key name: " + word;
      return std::nullopt;
    }
    keys.push_back(*k);
  }
  return keys;
}

std::string KeyNamesHelp() {
  std::string s = "  a printable character stands for itself (q, Q, 5)\n ";
  for (const NamedKey& k : kNamed) s += std::string(" ") + k.name;
  s += "\n  S- before a key: Shift held (S-PgUp, S-PgDn, S-Left, S-Right, S-End)\n";
  return s;
}

}  // namespace fn::fnrun
