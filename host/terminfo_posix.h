// SPDX-License-Identifier: MIT
#pragma once
// Questions to the terminal description, kept apart because <term.h>
// defines a macro for every capability name.
#include <optional>
#include <string>

#include "host/term_writer.h"

namespace fn::host {

// Whether the terminal description of TERM (or the terminal in use) has
// this string capability.
bool TerminfoHasString(const char* name);

// Why TERM names no terminal this program can use, or nothing when it
// does. Asked before ncurses takes the terminal over, since ncurses keeps
// memory it never frees when that fails.
std::optional<std::string> TerminalUnusable();

// The control strings of the terminal in use (set up by ncurses), for the
// writer. Colours only where the terminal can set both colours.
TermStrings TerminfoStrings();

}  // namespace fn::host
