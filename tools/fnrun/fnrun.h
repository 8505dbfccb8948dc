#pragma once
// fnrun: runs statements in order on one program run of the modelled PC.
#include <iosfwd>
#include <string>
#include <vector>

namespace fn::fnrun {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kFailed = 1;      // an output file could not be written
constexpr int kBadInput = 2;    // unknown routine, malformed statement, option or key
constexpr int kNoMoreKeys = 3;  // a routine waited and no key was left

// args excludes the program name. Results go to `out`, messages to `err`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string Usage();

}  // namespace fn::fnrun
