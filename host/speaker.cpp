#include "host/speaker.h"

namespace fn::host {

namespace {
constexpr int16_t kAmplitude = 8000;
}

void SpeakerTrack::Add(double hz, double seconds) {
  if (seconds <= 0) return;
  if (!spans_.empty() && spans_.back().hz == hz) {
    spans_.back().seconds += seconds;
  } else {
    spans_.push_back({hz, seconds});
  }
}

void SpeakerTrack::Set(bool on, double hz) {
  on_ = on;
  hz_ = hz;
}

void SpeakerTrack::Spun(uint64_t iterations) { Add(on_ ? hz_ : 0, Seconds(iterations)); }

void SpeakerTrack::KeyWait() {
  if (!spans_.empty() && spans_.back().hz != 0) Add(0, kKeyWaitGap);
}

std::vector<ToneSpan> SpeakerTrack::Spans() const {
  size_t first = 0, last = spans_.size();
  while (first < last && spans_[first].hz == 0) ++first;
  while (last > first && spans_[last - 1].hz == 0) --last;
  return {spans_.begin() + static_cast<std::ptrdiff_t>(first),
          spans_.begin() + static_cast<std::ptrdiff_t>(last)};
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
    if (*phase >= 1.0) *phase -= 1.0;
  }
}

}  // namespace fn::host
