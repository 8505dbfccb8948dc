// SPDX-License-Identifier: MIT
#pragma once
// The speaker's sound over the machine's time: what the timer and port 61h
// make of it, span by span. A routine times a tone by busy-waiting, so a
// tone lasts as many seconds as its iterations take the modelled processor.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace fn::host {

// The speed of the modelled processor: a 25 MHz 80386, where an empty
// LOOP iteration takes 11 clocks. The viewer's beep (28672 iterations) then
// lasts 12.6 ms.
constexpr double kIterationsPerSecond = 25'000'000.0 / 11.0;

// A key wait takes no machine time; where it follows a tone it is written
// as this much silence, so that two beeps on two keys stay two beeps.
constexpr double kKeyWaitGap = 0.05;

struct ToneSpan {
  double hz;  // 0: silence
  double seconds;
  bool operator==(const ToneSpan&) const = default;
};

// The track is handed on span by span as it is made and never kept, so a
// long run holds no history: from the first tone on, each span goes to
// onSpan once it is complete, a silence only when a tone follows it.
class SpeakerTrack {
 public:
  explicit SpeakerTrack(double iterationsPerSecond = kIterationsPerSecond)
      : iterationsPerSecond_(iterationsPerSecond) {}

  // The speaker's state after a port write: on or off, and the pitch.
  void Set(bool on, double hz);
  void Spun(uint64_t iterations);
  void KeyWait();
  // At the end of the run: hands on the last tone (a silence after it is
  // dropped).
  void Finish();

  double Seconds(uint64_t iterations) const { return iterations / iterationsPerSecond_; }
  std::function<void(const ToneSpan&)> onSpan;

 private:
  void Add(double hz, double seconds);
  void Emit();

  double iterationsPerSecond_;
  bool on_ = false;
  double hz_ = 0;
  ToneSpan pending_{0, 0};  // the span being made: equal pitches join
  bool heard_ = false;      // a tone was handed on: silences count from then on
};

// The square wave of a tone at this sample rate, continuing from *phase (a
// fraction of the period). A tone above half the sample rate cannot be
// represented and comes out silent, as it is inaudible anyway.
void SquareWave(double hz, size_t samples, int rate, double* phase, std::vector<int16_t>* out);

}  // namespace fn::host
