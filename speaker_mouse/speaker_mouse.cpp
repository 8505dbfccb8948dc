// SPDX-License-Identifier: MIT
#include "speaker_mouse/speaker_mouse.h"

namespace fn {

namespace {

// Whole numbers beyond any meaningful P or D are held at these bounds, so a
// huge or infinite double never reaches an out-of-range conversion.
constexpr double kReadLimit = 1000000.0;

// The whole part of a parameter's value, as a signed number: a character
// value's first two bytes (low byte first), a number's integer part; 0 for
// anything else, a NaN included.
int32_t ReadValue(const RefParam* params, int count, int n) {
  if (params == nullptr || n > count || n > kMaxRefParams) return 0;
  const RefParam& p = params[n - 1];
  if (p.value == nullptr) return 0;
  switch (p.type) {
    case RefType::Character: {
      const auto* text = static_cast<const uint8_t*>(p.value);
      if (text[0] == 0) return 0;  // the empty text has no second byte
      return static_cast<int32_t>(text[0] | text[1] << 8);
    }
    case RefType::Numeric: {
      const double d = *static_cast<const double*>(p.value);
      if (!(d == d)) return 0;
      if (d >= kReadLimit) return static_cast<int32_t>(kReadLimit);
      if (d <= -kReadLimit) return -static_cast<int32_t>(kReadLimit);
      return static_cast<int32_t>(d);  // drops the fraction toward zero
    }
    default:
      return 0;
  }
}

}  // namespace

void SpeakerMouse::SOUND(const RefParam* params, int count) {
  const int32_t pitch = ReadValue(params, count, 1);
  int32_t duration = ReadValue(params, count, 2);
  if (pitch < kMinPitch || pitch > kMaxPitch) return;
  if (duration < kMinDuration) duration = kMinDuration;
  if (duration > kMaxDuration) duration = kMaxDuration;

  // The counter is ready before the hardware is touched. Channel 2 is
  // already in square-wave mode with low-then-high loading.
  const uint16_t counter = ToneCounter(static_cast<uint16_t>(pitch));
  pc_.Out(kTimer2Port, static_cast<uint8_t>(counter & 0xFF));
  pc_.Out(kTimer2Port, static_cast<uint8_t>(counter >> 8));

  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) | kSpeakerBits));
  const uint32_t steps = 10u * static_cast<uint32_t>(duration);
  for (uint32_t i = 0; i < steps; ++i) pc_.Spin(kStepIterations);
  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) & ~kSpeakerBits));
}

void SpeakerMouse::FNMRESET(RunTime& rt) {
  rt.ReturnLogical(pc_.MouseReset() == kMouseDriverAnswered ? 1 : 0);
}

}  // namespace fn
