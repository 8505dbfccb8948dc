// SPDX-License-Identifier: MIT
#pragma once
// The routines of this folder, as the table lists them. SOUND is entered in
// the reference form.
#include "frame/routine_row.h"
#include "speaker_mouse/speaker_mouse.h"

namespace fn {

template <>
struct Routines<SpeakerMouse> {
  // clang-format off
  static constexpr RoutineRow<SpeakerMouse> rows[] = {
      {"SOUND", &SpeakerMouse::SOUND,
       {"(pitch, time)", "NIL; sounds the speaker", Answer::Nil(), Reach::Nothing, Takes::Tone}},
      {"FNMRESET", &SpeakerMouse::FNMRESET,
       {"()", ".T. when a mouse driver answered", Answer::Logical()}},
  };
  // clang-format on
};

}  // namespace fn
