// SPDX-License-Identifier: MIT
#pragma once
// The root of every exception fnlib's own code throws. Routine code, the
// run time and the PC interface never throw (they are real-mode code); the
// modelled PC, the program run, the host and the tools throw an Error for a
// failure that ends a run or a command, and callers that only report it
// catch this one class. It derives from std::runtime_error, so code that
// catches that still catches these.
#include <stdexcept>
#include <string>

namespace fn {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fn
