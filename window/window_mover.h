#pragma once
// Placeholder until this subsystem's routines are built.
#include "platform/platform.h"

namespace fn {

class WindowMover {
 public:
  explicit WindowMover(Platform& pc) : pc_(pc) {}

 private:
  [[maybe_unused]] Platform& pc_;
};

}  // namespace fn
