// SPDX-License-Identifier: MIT
#pragma once
// fnrun's Main run in the test's own process, with what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "fnrun/fnrun.h"

namespace fn::fnrun {

struct Result {
  int status;
  std::string out, err;
};

inline Result Fnrun(const std::vector<std::string>& args, host::Console* terminal = nullptr) {
  std::ostringstream out, err;
  const int status = Main(args, out, err, terminal);
  return {status, out.str(), err.str()};
}

}  // namespace fn::fnrun
