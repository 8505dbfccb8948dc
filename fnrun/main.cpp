// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/console.h"
#include "fnrun/fnrun.h"
#include "fnrun/host_files.h"

// Sets up the process around Main and turns its status into the exit code. The streams are set up
// first, before anything is written to them, and the terminal object is held here until Main is
// done.
int main(int argc, char** argv) {
  fn::fnrun::SetUpStandardStreams();
  const std::vector<std::string> args = fn::fnrun::ProgramArguments(argc, argv);
  const std::unique_ptr<fn::host::Console> terminal = fn::host::MakeUserConsole();
  const auto [in, out] = fn::host::StandardStreamsOnConsole();
  const char* why = !in && !out ? "standard input and output are not a terminal"
                    : !in       ? fn::fnrun::kStdinNotATerminal
                    : !out      ? "standard output is not a terminal"
                                : "";
  int status = fn::fnrun::Main(args, std::cout, std::cerr, terminal.get(), why);
  // The results themselves are an output: a failed write of them fails the run.
  std::cout.flush();
  // Only a successful status is replaced, so a run that already failed keeps its own.
  if (!std::cout && status == fn::fnrun::kOk) {
    fn::fnrun::Report(std::cerr, "cannot write standard output");
    status = fn::fnrun::kFailed;
  }
  return status;
}
