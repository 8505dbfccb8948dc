#pragma once
// fnrun: runs statements in order on one program run, on the user's
// terminal when it may take it over, else headless on the modelled PC; or
// one of its commands for people (view, picture, codes, the demo).
#include <iosfwd>
#include <string>
#include <vector>

#include "host/console.h"
#include "tools/fnrun/messages.h"

namespace fn::fnrun {

// args excludes the program name. Results go to `out`, messages to `err`.
// With a terminal, fnrun takes it over once a statement draws on the screen
// or waits for a key, unless an option makes the run headless; main passes
// one when standard input and output are terminals, else says why not in
// `whyHeadless`, which fnrun reports once the terminal would have mattered.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         host::Console* terminal = nullptr, const std::string& whyHeadless = "");

std::string Usage();
std::string VersionText();

}  // namespace fn::fnrun
