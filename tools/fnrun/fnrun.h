#pragma once
// fnrun: runs statements in order on one program run, on the user's
// terminal when it may take it over, else headless on the modelled PC; or
// one of its commands for people (view, picture, codes, the demo).
#include <iosfwd>
#include <string>
#include <vector>

#include "host/console.h"
#include "statement/exit_status.h"

namespace fn::fnrun {

// Exit statuses, FNRUN.COM's too.
using statement::kBadInput;
using statement::kFailed;
using statement::kNoMoreKeys;
using statement::kOk;

// args excludes the program name. Results go to `out`, messages to `err`.
// With a terminal, fnrun takes it over once a statement draws on the screen
// or waits for a key, unless an option makes the run headless; main passes
// one when standard input and output are terminals.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         host::Console* terminal = nullptr);

std::string Usage();

}  // namespace fn::fnrun
