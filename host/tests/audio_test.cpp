// SPDX-License-Identifier: MIT
// The sound device's pacing, the same over every host's device: tones made
// into samples to the fraction of a sample, sent every 10 ms.
#include "host/audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace fn::host {
namespace {

// A device that keeps what it is sent, write by write.
class KeptDevice : public AudioDevice {
 public:
  explicit KeptDevice(std::vector<std::vector<int16_t>>* writes) : writes_(writes) {}
  void Write(std::span<const int16_t> samples) override {
    writes_->emplace_back(samples.begin(), samples.end());
  }

 private:
  std::vector<std::vector<int16_t>>* writes_;
};

size_t Total(const std::vector<std::vector<int16_t>>& writes) {
  size_t n = 0;
  for (const auto& w : writes) n += w.size();
  return n;
}

TEST(AudioPacing, ShortSpansAddUpToTheirTimeAndGoOutEveryTenMilliseconds) {
  std::vector<std::vector<int16_t>> writes;
  {
    AudioOut out(std::make_unique<KeptDevice>(&writes));
    // A tone in spans of a third of a sample: none is lost to rounding.
    for (int i = 0; i < 3 * 1000; ++i) out.Play(440, 1.0 / (3 * kAudioRate));
    EXPECT_EQ(Total(writes), 960u);  // two chunks of 480 sent, 40 samples queued
    for (const auto& w : writes) EXPECT_EQ(w.size(), AudioOut::kChunk);
    out.Flush();
    EXPECT_EQ(Total(writes), 1000u);
    out.Play(0, 0.001);  // 48 samples, sent when the output goes
  }
  ASSERT_EQ(Total(writes), 1048u);
  for (int16_t v : writes.back()) EXPECT_EQ(v, 0);
}

TEST(AudioPacing, ANewPitchStartsItsWaveAfresh) {
  std::vector<std::vector<int16_t>> writes;
  AudioOut out(std::make_unique<KeptDevice>(&writes));
  // 4,800 Hz at 48 kHz: 5 samples high, 5 low.
  out.Play(4800, 7.0 / kAudioRate);
  out.Play(2400, 10.0 / kAudioRate);  // starts high again, 10 samples high
  out.Flush();
  ASSERT_EQ(writes.size(), 1u);
  const std::vector<int16_t>& s = writes[0];
  ASSERT_EQ(s.size(), 17u);
  const std::vector<bool> expected = {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i] > 0, expected[i]) << i;
}

}  // namespace
}  // namespace fn::host
