// SPDX-License-Identifier: MIT
#pragma once
// What each routine takes and answers, for `fnrun routines` and --help.
// The routine table knows names and forms only; this table adds the rest,
// and a test keeps the two in step.
#include <string>
#include <vector>

namespace fn::fnrun {

struct RoutineHelp {
  const char* name;
  const char* parameters;  // as a call writes them: "(row, col)"
  const char* answer;
  // The kind each parameter is fetched as, in order: C text, N a number.
  const char* kinds;
};

const std::vector<RoutineHelp>& RoutineHelpTable();

// The built-in routines in the table's order, a line each: the call and
// its answer. A routine the help table does not know is still listed.
std::string RoutineList();

}  // namespace fn::fnrun
