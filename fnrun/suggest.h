// SPDX-License-Identifier: MIT
#pragma once
// Suggestions for a mistyped name: the known names nearest to it.
#include <string>
#include <string_view>
#include <vector>

namespace fn::fnrun {

// The names nearest to `word`, compared without regard to ASCII case: those
// at the least edit distance (insertions, deletions, substitutions and
// swaps of neighbours), if that is small for the word's length, else those
// that begin with the word or that it begins with. Empty when none is near.
std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string_view>& names);

// " (did you mean A or B?)", or empty when no name is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& names);

// The edit distance of two words, ASCII case ignored.
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace fn::fnrun
