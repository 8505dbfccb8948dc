// SPDX-License-Identifier: MIT
#pragma once
// What each routine takes and answers, for `fnrun routines`, --help and the
// manual page: the words each routine's row gives, in the table's order;
// and the manual page's entries of the exit statuses' table.
#include <string>

namespace fn::fnrun {

// The built-in routines, a line each: the call and its answer.
std::string RoutineList();

// The same as the manual page's ROUTINES entries, in roff.
std::string RoutineManEntries();

// The exit statuses' table as the manual page's EXIT STATUS entries.
std::string ExitStatusManEntries();

}  // namespace fn::fnrun
