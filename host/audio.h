// SPDX-License-Identifier: MIT
#pragma once
// The computer's sound device. Tones become a square wave here, paced the
// same on every host; each host has its own device behind AudioDevice: ALSA
// (audio_posix.cpp), waveOut (audio_windows.cpp). Opening gives nothing
// where there is none (no audio library built in, no device, the device
// busy): the caller then falls back to the bell or to silence, without an
// error or a wait.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace fn::host {

// The samples' rate: 16-bit mono.
constexpr int kAudioRate = 48000;

// A host's sound device: plays what it is given, waiting only while its
// buffer is full; what was written plays out before it closes.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Write(std::span<const int16_t> samples) = 0;
};

// The host's device of this name ("default": the user's sound device; the
// name is ALSA's, Windows plays on the wave mapper's choice), or null.
std::unique_ptr<AudioDevice> OpenAudioDevice(const char* device);

class AudioOut final {
 public:
  // Samples go to the device every this many, 10 ms of sound.
  static constexpr size_t kChunk = kAudioRate / 100;

  explicit AudioOut(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Queues this much of a square wave at hz (0: silence). A tone's length
  // is kept to the fraction of a sample across calls, so that many short
  // spans add up to their time; a new pitch starts its wave afresh.
  void Play(double hz, double seconds);
  // Sends what is queued.
  void Flush();

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<int16_t> queue_;
  double phase_ = 0;
  double hz_ = 0;
  double owed_ = 0;  // the fraction of a sample not yet made
};

// The host's device of this name with the pacing above, or null.
std::unique_ptr<AudioOut> OpenAudio(const char* device = "default");

}  // namespace fn::host
