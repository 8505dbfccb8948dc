// SPDX-License-Identifier: MIT
#pragma once
// A WAV file of the speaker's spans: 16-bit mono PCM, each tone a square
// wave at its frequency for its length. The samples are made span by span
// as the track hands them on and spooled to a temporary file, so recording
// a long run takes no more memory than a short one.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/speaker.h"
#include "host/temp_spool.h"

namespace fn::host {

constexpr int kWavRate = 48000;

class WavRecorder {
 public:
  // A WAV file's sizes are 32 bits: samples beyond that are not recorded.
  static constexpr uint64_t kMostDataBytes = 0xFFFFFFFFull - 36;

  explicit WavRecorder(int rate = kWavRate) : rate_(rate) {}
  // The spans in order, as SpeakerTrack hands them on.
  void Add(const ToneSpan& span);
  // The whole file: the header, then the samples; false when a write failed.
  bool WriteTo(std::ostream& out);

 private:
  int rate_;
  double phase_ = 0;
  double elapsed_ = 0;  // spans are cut at whole samples of the running time, so no drift builds up
  uint64_t done_ = 0;   // samples made
  TempSpool samples_;
  std::vector<int16_t> chunk_;
};

// The whole file's bytes, for a track held in memory.
std::string WavBytes(const std::vector<ToneSpan>& spans, int rate = kWavRate);

}  // namespace fn::host
