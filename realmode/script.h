// SPDX-License-Identifier: MIT
#pragma once
// Statement files, as fnrun --script reads them (statement/reader.h): one
// statement a line, blank lines and lines whose first non-blank character
// is * skipped.
//   NAME(ARGS)            calls a routine with literal arguments and prints
//                         its result as a literal
//   @ ROW, COL SAY "TEXT" writes TEXT on the page in attribute 07h
//   KEYS K1 K2 ...        adds keys to those typed from then on
//   DUMP                  prints the page, a row a line, as character literals
//   ATTRS                 prints the page's attribute bytes, a row a line, in hex
// The whole file is checked before anything runs: a bad line prints one
// line on standard error and ends with status 2.
#include <stdint.h>

#include "statement/exit_status.h"

namespace fn::dos {

using statement::kBadInput;
using statement::kFailed;
using statement::kNoMoreKeys;
using statement::kOk;

// Runs the statement file at this DOS path; gives the exit status.
uint8_t RunScript(const char* path);

}  // namespace fn::dos
