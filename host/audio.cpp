#include "host/audio.h"

#include <cmath>
#include <vector>

#include "host/speaker.h"

#ifdef FNLIB_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace fn::host {

#ifdef FNLIB_HAVE_ALSA

namespace {

constexpr int kRate = 48000;
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr size_t kChunk = kRate / 100;  // send every 10 ms of sound

// ALSA reports a missing card on standard error; a missing device is an
// answer here, not an error.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaOut : public AudioOut {
 public:
  explicit AlsaOut(snd_pcm_t* pcm) : pcm_(pcm) {}
  ~AlsaOut() override {
    Flush();
    snd_pcm_drain(pcm_);
    snd_pcm_close(pcm_);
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

  void Flush() override {
    size_t sent = 0;
    while (sent < queue_.size()) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, queue_.data() + sent, queue_.size() - sent);
      if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
      if (n < 0) break;  // the device went away: drop the sound, keep running
      sent += static_cast<size_t>(n);
    }
    queue_.clear();
  }

 private:
  snd_pcm_t* pcm_;
  std::vector<int16_t> queue_;
  double phase_ = 0;
  double hz_ = 0;
  double owed_ = 0;
};

// Playback starts with the first sample, so that a short beep sounds when
// it is made and not once the buffer has filled.
bool StartAtOnce(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* sw = nullptr;
  if (snd_pcm_sw_params_malloc(&sw) < 0) return false;
  const bool ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
                  snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
                  snd_pcm_sw_params(pcm, sw) >= 0;
  snd_pcm_sw_params_free(sw);
  return ok;
}

}  // namespace

std::unique_ptr<AudioOut> OpenAudio(const char* device) {
  snd_lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a busy device answers at once.
  if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         kLatencyMicroseconds) < 0 ||
      !StartAtOnce(pcm)) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaOut>(pcm);
}

#else

std::unique_ptr<AudioOut> OpenAudio(const char*) { return nullptr; }

#endif

}  // namespace fn::host
