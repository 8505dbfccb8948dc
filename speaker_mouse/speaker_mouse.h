// SPDX-License-Identifier: MIT
#pragma once
// The speaker tone and the mouse-driver reset. Neither keeps state between
// calls.
#include <stdint.h>

#include "frame/runtime.h"
#include "platform/platform.h"

namespace fn {

// SOUND's pitch value P and duration value D. P outside its range does not
// fit the timer arithmetic and sounds nothing; D outside its range is
// clamped to it.
constexpr uint16_t kMinPitch = 2;     // counter 19, about 62.8 kHz
constexpr uint16_t kMaxPitch = 6279;  // counter 62758, about 19 Hz
constexpr uint16_t kMinDuration = 1;
constexpr uint16_t kMaxDuration = 6553;    // 65530 steps
constexpr uint32_t kStepIterations = 260;  // one duration step of the busy-wait

// The timer channel 2 counter for a pitch value within range: close to
// 10 x P, so a larger P gives a lower tone.
constexpr uint16_t ToneCounter(uint16_t pitch) {
  const uint32_t q = kTimerClock / (10u * pitch);
  return static_cast<uint16_t>(1192414u / q);
}

class SpeakerMouse {
 public:
  explicit SpeakerMouse(Platform& pc) : pc_(pc) {}

  // Reference form. Parameter 1 is P, parameter 2 is D: a number gives its
  // whole part; a character value gives its first two bytes, low byte
  // first (stopping at its end); anything else reads as 0. Sounds the
  // speaker at 1193182 / ToneCounter(P) Hz for 10 x D steps. Returns NIL.
  void SOUND(const RefParam* params, int count);

  // True when a mouse driver answered the software reset with FFFFh.
  void FNMRESET(RunTime& rt);

 private:
  Platform& pc_;
};

}  // namespace fn
