// SPDX-License-Identifier: MIT
// The sound device on POSIX: ALSA, loaded when the first tone needs it.
#include "host/audio.h"

#ifdef FNLIB_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#endif

namespace fn::host {

#ifdef FNLIB_HAVE_ALSA

namespace {

// ALSA is loaded when the first tone needs the device, not at start-up: most
// runs never sound anything, and a machine without ALSA still runs fnrun.
struct Alsa {
  decltype(&::snd_lib_error_set_handler) lib_error_set_handler;
  decltype(&::snd_pcm_open) pcm_open;
  decltype(&::snd_pcm_nonblock) pcm_nonblock;
  decltype(&::snd_pcm_set_params) pcm_set_params;
  decltype(&::snd_pcm_close) pcm_close;
  decltype(&::snd_pcm_drain) pcm_drain;
  decltype(&::snd_pcm_writei) pcm_writei;
  decltype(&::snd_pcm_recover) pcm_recover;
  decltype(&::snd_pcm_sw_params_malloc) pcm_sw_params_malloc;
  decltype(&::snd_pcm_sw_params_free) pcm_sw_params_free;
  decltype(&::snd_pcm_sw_params_current) pcm_sw_params_current;
  decltype(&::snd_pcm_sw_params_set_start_threshold) pcm_sw_params_set_start_threshold;
  decltype(&::snd_pcm_sw_params) pcm_sw_params;
};

template <typename F>
bool Bind(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// The library's functions, or null where it cannot be loaded.
const Alsa* LoadAlsa() {
  static const Alsa* const loaded = []() -> const Alsa* {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static Alsa a;
    const bool all =
        Bind(lib, "snd_lib_error_set_handler", a.lib_error_set_handler) &&
        Bind(lib, "snd_pcm_open", a.pcm_open) && Bind(lib, "snd_pcm_nonblock", a.pcm_nonblock) &&
        Bind(lib, "snd_pcm_set_params", a.pcm_set_params) &&
        Bind(lib, "snd_pcm_close", a.pcm_close) && Bind(lib, "snd_pcm_drain", a.pcm_drain) &&
        Bind(lib, "snd_pcm_writei", a.pcm_writei) && Bind(lib, "snd_pcm_recover", a.pcm_recover) &&
        Bind(lib, "snd_pcm_sw_params_malloc", a.pcm_sw_params_malloc) &&
        Bind(lib, "snd_pcm_sw_params_free", a.pcm_sw_params_free) &&
        Bind(lib, "snd_pcm_sw_params_current", a.pcm_sw_params_current) &&
        Bind(lib, "snd_pcm_sw_params_set_start_threshold", a.pcm_sw_params_set_start_threshold) &&
        Bind(lib, "snd_pcm_sw_params", a.pcm_sw_params);
    if (!all) {
      dlclose(lib);
      return nullptr;
    }
    return &a;
  }();
  return loaded;
}

constexpr unsigned kLatencyMicroseconds = 100000;

// ALSA reports a missing card on standard error; a missing device is an
// answer here, not an error.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaDevice : public AudioDevice {
 public:
  AlsaDevice(const Alsa& alsa, snd_pcm_t* pcm) : alsa_(alsa), pcm_(pcm) {}
  ~AlsaDevice() override {
    alsa_.pcm_drain(pcm_);
    alsa_.pcm_close(pcm_);
  }

  void Write(std::span<const int16_t> samples) override {
    size_t sent = 0;
    while (sent < samples.size()) {
      snd_pcm_sframes_t n = alsa_.pcm_writei(pcm_, samples.data() + sent, samples.size() - sent);
      if (n < 0) n = alsa_.pcm_recover(pcm_, static_cast<int>(n), 1);
      if (n < 0) break;  // the device went away: drop the sound, keep running
      sent += static_cast<size_t>(n);
    }
  }

 private:
  const Alsa& alsa_;
  snd_pcm_t* pcm_;
};

// Playback starts with the first sample, so that a short beep sounds when
// it is made and not once the buffer has filled.
bool StartAtOnce(const Alsa& a, snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* sw = nullptr;
  if (a.pcm_sw_params_malloc(&sw) < 0) return false;
  const bool ok = a.pcm_sw_params_current(pcm, sw) >= 0 &&
                  a.pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
                  a.pcm_sw_params(pcm, sw) >= 0;
  a.pcm_sw_params_free(sw);
  return ok;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(const char* device) {
  const Alsa* a = LoadAlsa();
  if (a == nullptr) return nullptr;
  a->lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = nullptr;
  // Opened without blocking, so that a busy device answers at once.
  if (a->pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  if (a->pcm_nonblock(pcm, 0) < 0 ||
      a->pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kAudioRate, 1,
                        kLatencyMicroseconds) < 0 ||
      !StartAtOnce(*a, pcm)) {
    a->pcm_close(pcm);
    return nullptr;
  }
  return std::make_unique<AlsaDevice>(*a, pcm);
}

#else

std::unique_ptr<AudioDevice> OpenAudioDevice(const char*) { return nullptr; }

#endif

}  // namespace fn::host
