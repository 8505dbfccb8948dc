// SPDX-License-Identifier: MIT
#pragma once
// Key names as fnrun's --keys takes them: a printable character stands for
// itself; Esc, Enter, Tab, Space, Backspace, Home, End, Up, Down, Left,
// Right, PgUp, PgDn, Ins, Del, F1 to F10, Ctrl-C, Grey-, Grey+, Pad5; S-
// before a key for Shift held.
#include <optional>
#include <string>
#include <vector>

#include "model/model_pc.h"

namespace fn::fnrun {

std::optional<Key> ParseKey(const std::string& name);
// Blank-separated names; on failure gives nullopt and names the bad one.
std::optional<std::vector<Key>> ParseKeys(const std::string& names, std::string* error);
// For an unknown key name: " (did you mean ...?)" with the nearest names,
// Shift's included, or else the list of them all.
std::string KeySuggestion(const std::string& word);
// The names, one a line, for --help.
std::string KeyNamesHelp();

}  // namespace fn::fnrun
