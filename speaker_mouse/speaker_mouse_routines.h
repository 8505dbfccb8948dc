// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them. SOUND is entered in
// the reference form.
#include "frame/routine_row.h"
#include "speaker_mouse/speaker_mouse.h"

namespace fn {

template <>
struct Routines<SpeakerMouse> {
  static constexpr RoutineRow<SpeakerMouse> rows[] = {
      {"SOUND", &SpeakerMouse::SOUND},
      {"FNMRESET", &SpeakerMouse::FNMRESET},
  };
};

}  // namespace fn
