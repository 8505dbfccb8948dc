// SPDX-License-Identifier: MIT
// The sound device on Windows: waveOut, the wave mapper's default device.
#include "host/audio.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <vector>

namespace fn::host {

namespace {

constexpr size_t kBlocks = 10;  // 100 ms queued at most

class WaveOutDevice : public AudioDevice {
 public:
  explicit WaveOutDevice(HWAVEOUT device) : device_(device) {
    for (Block& b : blocks_) b.header.dwFlags = WHDR_DONE;
  }
  ~WaveOutDevice() override {
    for (Block& b : blocks_) {
      while ((b.header.dwFlags & WHDR_DONE) == 0) Sleep(1);
      if (b.header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
    }
    waveOutClose(device_);
  }
  // Hands the samples to the next block the device has played; waits only
  // while every block is still queued.
  void Write(std::span<const int16_t> samples) override {
    Block& b = blocks_[next_];
    next_ = (next_ + 1) % kBlocks;
    while ((b.header.dwFlags & WHDR_DONE) == 0) Sleep(1);
    if (b.header.dwFlags & WHDR_PREPARED)
      waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
    b.samples.assign(samples.begin(), samples.end());
    b.header = WAVEHDR{};
    b.header.lpData = reinterpret_cast<LPSTR>(b.samples.data());
    b.header.dwBufferLength = static_cast<DWORD>(b.samples.size() * sizeof(int16_t));
    if (waveOutPrepareHeader(device_, &b.header, sizeof b.header) != MMSYSERR_NOERROR ||
        waveOutWrite(device_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) {
      // The device went away: the sound is dropped, the run goes on.
      if (b.header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
      b.header.dwFlags = WHDR_DONE;
    }
  }

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<int16_t> samples;
  };
  HWAVEOUT device_;
  std::array<Block, kBlocks> blocks_;
  size_t next_ = 0;
};

}  // namespace

// The device name is ALSA's; Windows plays on the wave mapper's choice,
// the user's default device.
std::unique_ptr<AudioDevice> OpenAudioDevice(const char*) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kAudioRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kAudioRate * 2;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    return nullptr;
  return std::make_unique<WaveOutDevice>(device);
}

}  // namespace fn::host
