/*
 * Turns blank-separated key names into Key values and lists the names for the help text, using the
 * platform's key table for both.
 */
#include "tools/fnrun/keys.h"

#include <sstream>

#include "platform/key_names.h"

namespace fn::fnrun {

std::optional<Key> ParseKey(const std::string& name) {
  Key key;
  if (!KeyNamed(name.data(), name.size(), &key)) return std::nullopt;
  return key;
}

// One unknown name rejects the whole list; text with no words gives an empty list, not an error.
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
  for (size_t i = 0; i < kNamedKeyCount; ++i) s += std::string(" ") + kNamedKeys[i].name;
  s += "\n  S- before a key: Shift held (S-PgUp, S-PgDn, S-Left, S-Right, S-End)\n";
  return s;
}

}  // namespace fn::fnrun
