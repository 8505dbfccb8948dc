// SPDX-License-Identifier: MIT
#pragma once
// A WAV file of the speaker's spans: 16-bit mono PCM, each tone a square
// wave at its frequency for its length. The samples are made span by span
// as the track hands them on and spooled to a temporary file, so recording
// a long run takes no more memory than a short one.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "host/speaker.h"

namespace fn::host {

constexpr int kWavRate = 48000;

// A temporary file that output is written to as it is made, and copied to
// where it belongs at the end. Gone when it goes.
class TempSpool {
 public:
  TempSpool();
  ~TempSpool();
  TempSpool(const TempSpool&) = delete;
  TempSpool& operator=(const TempSpool&) = delete;

  void Write(const void* data, size_t size);
  uint64_t Size() const { return size_; }
  // Copies everything written; false when a write to the spool failed or
  // the copy did.
  bool CopyTo(std::ostream& out);

 private:
  std::FILE* file_;
  uint64_t size_ = 0;
  bool failed_ = false;
};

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
