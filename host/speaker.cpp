// SPDX-License-Identifier: MIT
#include "host/speaker.h"

namespace fn::host {

namespace {
constexpr int16_t kAmplitude = 8000;
}

void SpeakerTrack::Emit() {
  const ToneSpan span = pending_;
  pending_ = {0, 0};
  // A silence before the first tone is dropped here, since heard_ is set only once a tone gets
  // past this test.
  if (span.seconds <= 0 || (span.hz == 0 && !heard_)) return;
  heard_ = true;
  if (onSpan) onSpan(span);
}

void SpeakerTrack::Add(double hz, double seconds) {
  if (seconds <= 0) return;
  if (pending_.seconds > 0 && pending_.hz == hz) {
    pending_.seconds += seconds;
    return;
  }
  Emit();
  pending_ = {hz, seconds};
}

void SpeakerTrack::Set(bool on, double hz) {
  on_ = on;
  hz_ = hz;
}

void SpeakerTrack::Spun(uint64_t iterations) { Add(on_ ? hz_ : 0, Seconds(iterations)); }

void SpeakerTrack::KeyWait() {
  // The gap becomes the pending silence, so a second wait in a row adds nothing, while silence
  // spun afterwards joins it: 0.05 s and 0.1 s make one span of 0.15 s.
  if (pending_.seconds > 0 && pending_.hz != 0) Add(0, kKeyWaitGap);
}

void SpeakerTrack::Finish() {
  if (pending_.hz != 0) Emit();
  pending_ = {0, 0};
}

void SquareWave(double hz, size_t samples, int rate, double* phase, std::vector<int16_t>* out) {
  const bool audible = hz > 0 && hz < rate / 2.0;
  const double step = audible ? hz / rate : 0;
  for (size_t i = 0; i < samples; ++i) {
    if (!audible) {
      out->push_back(0);
      continue;
    }
    out->push_back(*phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude));
    *phase += step;
    // One subtraction is enough: an audible step is below 0.5, so a phase that starts under 1
    // stays under 1.5 before it wraps.
    if (*phase >= 1.0) *phase -= 1.0;
  }
}

}  // namespace fn::host
