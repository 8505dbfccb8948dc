// SPDX-License-Identifier: MIT
#pragma once
// The computer's sound device. Open gives nothing where there is none (no
// audio library built in, no device, the device busy): the caller then falls
// back to the bell or to silence, without an error or a wait.
#include <memory>

namespace fn::host {

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Queues this much of a square wave at hz (0: silence); writes blocks
  // only while the device's buffer is full.
  virtual void Play(double hz, double seconds) = 0;
  // Sends what is queued.
  virtual void Flush() = 0;
};

// ALSA's device of this name; "default" is the user's sound device.
std::unique_ptr<AudioOut> OpenAudio(const char* device = "default");

}  // namespace fn::host
