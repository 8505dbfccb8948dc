// SPDX-License-Identifier: MIT
#pragma once
// fnrun: runs statements in order on one program run, on the user's
// terminal when it may take it over, else headless on the modelled PC; or
// one of its commands for people (view, picture, codes, the demo).
#include <iosfwd>
#include <string>
#include <vector>

#include "host/console.h"
#include "fnrun/messages.h"

namespace fn::fnrun {

// args excludes the program name. Results go to `out`, messages to `err`.
// With a terminal, fnrun takes it over once a statement draws on the screen
// or waits for a key, unless an option makes the run headless. Main passes
// the terminal and, when standard input or output is not one, says which
// in `whyHeadless`: the run is then headless, and says so once the
// terminal would have mattered; but `view -` takes its keys from the
// controlling terminal when only standard input is not one.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         host::Console* terminal = nullptr, const std::string& whyHeadless = "");

inline constexpr const char* kStdinNotATerminal = "standard input is not a terminal";

std::string Usage();
std::string VersionText();

}  // namespace fn::fnrun
