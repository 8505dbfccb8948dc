// SPDX-License-Identifier: MIT
#include "fnrun/keys.h"

#include <sstream>

#include "platform/key_names.h"
#include "fnrun/suggest.h"

namespace fn::fnrun {

// Turns key names into Key values and words the help for names it doesn't know. ParseKeys splits
// its text at blanks and passes each word to ParseKey, which looks it up with KeyNamed; a failure
// brings in KeySuggestion. The suggestions and the help text both draw on kNamedKeys, so a key
// added to that table shows up in both.
std::optional<Key> ParseKey(const std::string& name) {
  Key key;
  if (!KeyNamed(name.data(), name.size(), &key)) return std::nullopt;
  return key;
}

std::string KeySuggestion(const std::string& word) {
  std::vector<std::string_view> names;
  for (size_t i = 0; i < kNamedKeyCount; ++i) names.emplace_back(kNamedKeys[i].name);
  // The rest of the word is matched without its prefix, and S- is put back on each suggestion.
  // With no near name, the whole word is tried below.
  if (word.rfind("S-", 0) == 0 || word.rfind("s-", 0) == 0) {
    std::string s;
    for (const std::string& n : NearestNames(word.substr(2), names))
      s += (s.empty() ? "" : " or ") + ("S-" + n);
    if (!s.empty()) return " (did you mean " + s + "?)";
  }
  const std::string near = DidYouMean(word, names);
  if (!near.empty()) return near;
  std::string all;
  for (std::string_view n : names) all += " " + std::string(n);
  return " (the names are a printable character or" + all + ", with S- for Shift)";
}

std::optional<std::vector<Key>> ParseKeys(const std::string& names, std::string* error) {
  std::vector<Key> keys;
  std::istringstream in(names);
  std::string word;
  // Runs of blanks count as one, and empty text gives an empty list, not an error.
  while (in >> word) {
    auto k = ParseKey(word);
    if (!k) {
      *error = "unknown key name " + word + KeySuggestion(word);
      return std::nullopt;
    }
    keys.push_back(*k);
  }
  return keys;
}

std::string KeyNamesHelp() {
  std::string s = "  a printable character stands for itself (q, Q, 5)\n";
  std::string line = " ";
  for (size_t i = 0; i < kNamedKeyCount; ++i) {
    const std::string name = std::string(" ") + kNamedKeys[i].name;
    // The name's leading blank is counted: 75 columns and a name of 5 fill the line exactly, one
    // of 6 starts a new one.
    if (line.size() + name.size() > 80) {  // within a terminal's 80 columns
      s += line + '\n';
      line = " ";
    }
    line += name;
  }
  s += line + "\n  S- before a key: Shift held (S-PgUp, S-PgDn, S-Left, S-Right, S-End)\n";
  return s;
}

}  // namespace fn::fnrun
