// SPDX-License-Identifier: MIT
// The sound device on Windows: waveOut, the wave mapper's default device.
#include "host/audio.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/speaker.h"

namespace fn::host {

namespace {

constexpr int kRate = 48000;
constexpr size_t kChunk = kRate / 100;  // send every 10 ms of sound
constexpr size_t kBlocks = 10;          // 100 ms queued at most

class WaveOut : public AudioOut {
 public:
  explicit WaveOut(HWAVEOUT device) : device_(device) {
    for (Block& b : blocks_) b.header.dwFlags = WHDR_DONE;
  }
  ~WaveOut() override {
    Flush();
    for (Block& b : blocks_) {
      while ((b.header.dwFlags & WHDR_DONE) == 0) Sleep(1);
      if (b.header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
    }
    waveOutClose(device_);
  }
  void Play(double hz, double seconds) override {
    if (hz != hz_) phase_ = 0;
    hz_ = hz;
    owed_ += seconds * kRate;
    const size_t n = static_cast<size_t>(owed_);
    owed_ -= static_cast<double>(n);
    SquareWave(hz, n, kRate, &phase_, &queue_);
    if (queue_.size() >= kChunk) Flush();
  }
  // Hands the queue to the next block the device has played; waits only
  // while every block is still queued.
  void Flush() override {
    if (queue_.empty()) return;
    Block& b = blocks_[next_];
    next_ = (next_ + 1) % kBlocks;
    while ((b.header.dwFlags & WHDR_DONE) == 0) Sleep(1);
    if (b.header.dwFlags & WHDR_PREPARED)
      waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
    b.samples.swap(queue_);
    queue_.clear();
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
  std::vector<int16_t> queue_;
  double phase_ = 0;
  double hz_ = 0;
  double owed_ = 0;
};

}  // namespace

// The device name is ALSA's; Windows plays on the wave mapper's choice,
// the user's default device.
std::unique_ptr<AudioOut> OpenAudio(const char*) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRate * 2;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    return nullptr;
  return std::make_unique<WaveOut>(device);
}

}  // namespace fn::host
