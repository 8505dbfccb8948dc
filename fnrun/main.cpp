// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/terminal.h"
#include "fnrun/fnrun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fn::host::Terminal terminal;
  const bool in = isatty(STDIN_FILENO) != 0, out = isatty(STDOUT_FILENO) != 0;
  const char* why = !in && !out ? "standard input and output are not a terminal"
                    : !in       ? fn::fnrun::kStdinNotATerminal
                    : !out      ? "standard output is not a terminal"
                                : "";
  int status = fn::fnrun::Main(args, std::cout, std::cerr, &terminal, why);
  // The results themselves are an output: a failed write of them fails the run.
  std::cout.flush();
  if (!std::cout && status == fn::fnrun::kOk) {
    fn::fnrun::Report(std::cerr, "cannot write standard output");
    status = fn::fnrun::kFailed;
  }
  return status;
}
