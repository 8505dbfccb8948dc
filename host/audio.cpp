// SPDX-License-Identifier: MIT
#include "host/audio.h"

#include "host/speaker.h"

namespace fn::host {

// Runs before device_ is destroyed, so a last partial chunk still reaches it.
AudioOut::~AudioOut() { Flush(); }

void AudioOut::Play(double hz, double seconds) {
  if (hz != hz_) phase_ = 0;
  hz_ = hz;
  // Spans of 0.00001 s owe 0.48 sample each: two calls ask for none, the third reaches 1.44, asks
  // for one and keeps 0.44.
  owed_ += seconds * kAudioRate;
  const size_t n = static_cast<size_t>(owed_);
  owed_ -= static_cast<double>(n);
  SquareWave(hz, n, kAudioRate, &phase_, &queue_);
  if (queue_.size() >= kChunk) Flush();
}

void AudioOut::Flush() {
  if (queue_.empty()) return;
  if (device_) device_->Write(queue_);
  // Emptied even without a device, so samples don't pile up.
  queue_.clear();
}

std::unique_ptr<AudioOut> OpenAudio(const char* device) {
  std::unique_ptr<AudioDevice> d = OpenAudioDevice(device);
  if (!d) return nullptr;
  return std::make_unique<AudioOut>(std::move(d));
}

}  // namespace fn::host
