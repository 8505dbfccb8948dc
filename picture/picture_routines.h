// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them. The picture keeps
// no state of its own; its class holds only the PC it draws on.
#include "frame/routine_row.h"
#include "picture/picture.h"

namespace fn {

class Picture {
 public:
  explicit Picture(Platform& pc) : pc_(pc) {}
  void GRAPHICS(RunTime&) { fn::GRAPHICS(pc_); }

 private:
  Platform& pc_;
};

template <>
struct Routines<Picture> {
  static constexpr RoutineRow<Picture> rows[] = {
      {"GRAPHICS", &Picture::GRAPHICS,
       {"()", "NIL; the start-up picture until a key", Answer::Nil(), Reach::Cga}},
  };
};

}  // namespace fn
