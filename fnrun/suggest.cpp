// SPDX-License-Identifier: MIT
#include "fnrun/suggest.h"

#include <algorithm>
#include <cctype>

namespace fn::fnrun {

namespace {

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWith(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Fold(s[i]) != Fold(prefix[i])) return false;
  return true;
}

// Longer words are not compared: a suggestion is for a typo, and the cost
// of the table grows with the product of the lengths.
constexpr size_t kLongestCompared = 64;

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment distance, three rows.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && Fold(a[i - 1]) == Fold(b[j - 2]) && Fold(a[i - 2]) == Fold(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string_view>& names) {
  std::vector<std::string> nearest;
  if (word.empty() || word.size() > kLongestCompared) return nearest;
  // Up to a third of the word's letters may be wrong, at least one.
  const size_t allowed = std::max<size_t>(1, word.size() / 3);
  size_t best = allowed + 1;
  for (std::string_view name : names) {
    const size_t d = EditDistance(word, name);
    if (d == 0 || d > allowed) continue;
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best) nearest.emplace_back(name);
  }
  if (!nearest.empty() || word.size() < 2) return nearest;
  for (std::string_view name : names)
    if (name.size() >= 2 && (StartsWith(name, word) || StartsWith(word, name)))
      nearest.emplace_back(name);
  return nearest;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& names) {
  const std::vector<std::string> nearest = NearestNames(word, names);
  if (nearest.empty()) return "";
  std::string s = " (did you mean ";
  for (size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) s += i + 1 == nearest.size() ? " or " : ", ";
    s += nearest[i];
  }
  return s + "?)";
}

}  // namespace fn::fnrun
