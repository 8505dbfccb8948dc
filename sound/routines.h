#pragma once
// The routines of this folder, as the table lists them. SOUND is entered in
// the reference form.
#include "frame/routine_row.h"
#include "sound/sound.h"

namespace fn {

template <>
struct Routines<Sound> {
  static constexpr RoutineRow<Sound> rows[] = {
      {"SOUND", &Sound::SOUND},
      {"FNMRESET", &Sound::FNMRESET},
  };
};

}  // namespace fn
