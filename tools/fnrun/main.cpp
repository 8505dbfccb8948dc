#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/terminal.h"
#include "tools/fnrun/fnrun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fn::host::Terminal terminal;
  const bool onTerminal = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
  int status = fn::fnrun::Main(args, std::cout, std::cerr, onTerminal ? &terminal : nullptr);
  // The results themselves are an output: a failed write of them fails the run.
  std::cout.flush();
  if (!std::cout && status == fn::fnrun::kOk) {
    std::cerr << "fnrun: cannot write standard output\n";
    status = fn::fnrun::kFailed;
  }
  return status;
}
