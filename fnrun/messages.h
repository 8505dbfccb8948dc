// SPDX-License-Identifier: MIT
#pragma once
// fnrun's messages: every one a single line on standard error, with any
// input it quotes shown so that it cannot break the line or reach the
// terminal as a control sequence; and one table of the reasons a host
// refuses a file, each with the exit status it gives.
#include <ostream>
#include <string>
#include <string_view>

#include "statement/exit_status.h"

namespace fn::fnrun {

// Exit statuses, FNRUN.COM's too.
using statement::kBadInput;
using statement::kFailed;
using statement::kNoMoreKeys;
using statement::kOk;

// The exit statuses with what each means, a line each, for --help and the
// manual page.
struct ExitStatus {
  int status;
  const char* meaning;
};
const ExitStatus* ExitStatuses(size_t* count);
std::string ExitStatusHelp();

// Text from outside (a name, a statement, a line of a file) as a message may
// show it: control bytes (C0, DEL and C1), and bytes that are not part of a
// well-formed UTF-8 character, become \xHH, as results print them; printable
// ASCII and well-formed UTF-8 stay as they are.
std::string Shown(std::string_view text);

// Writes "fnrun: MESSAGE" and a line feed; MESSAGE passes through Shown, so
// whatever it quotes, it stays one line.
void Report(std::ostream& err, std::string_view message);

// Why the host refused a file, as fnrun says it, and the exit status that
// goes with it when fnrun was to read the file: a name that is no file to
// read (missing, a directory, a special file) is bad input; permission
// denied or an I/O error is a failure of sound input. An output not written
// is a failure whatever the reason.
struct Reason {
  std::string text;
  int status;
};
Reason ReasonOf(int error);

// Why a file of this st_mode cannot be read as a file: "it is a
// directory", "it is a FIFO", "it is a device", ...
const char* WhatItIs(unsigned mode);

// A refusal to report and end on: BadInput or Failed after the reason's
// status.
[[noreturn]] void Refuse(const std::string& what, int error);

}  // namespace fn::fnrun
