#include <iostream>
#include <string>
#include <vector>

#include "tools/fnrun/fnrun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return fn::fnrun::Main(args, std::cout, std::cerr);
}
