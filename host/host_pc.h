// SPDX-License-Identifier: MIT
#pragma once
// The host PC: the modelled PC's memory, BIOS and DOS rules, met on this
// computer. The text page in memory stays the truth and a terminal shows it;
// keys come from the terminal; DOS's drives are directories of the real
// file system; the flag tests run on the processor itself; tones sound on
// the sound device in real time, at the modelled processor's speed.
//
// Without a console it runs headless: the model's keys, processor, handle
// rule and mouse, with time passing only as the model counts it. Either way
// it hands the speaker's track on for a WAV file, keeping none of it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/audio.h"
#include "host/console.h"
#include "host/speaker.h"
#include "model/model_pc.h"

namespace fn::host {

struct HostSettings {
  ModelSettings model;
  // Drive letters and the directories they stand for; empty: C: is
  // model.root alone.
  std::map<char, std::filesystem::path> drives;
  Console* console = nullptr;  // null: headless
  // On the host the processor answers for itself unless a class is given.
  std::optional<CpuClass> cpu;
  bool noMouse = false;
  bool quiet = false;  // no sound and no bell
  double iterationsPerSecond = kIterationsPerSecond;
  // How the sound device is opened, the first time a tone sounds; tests
  // pass their own.
  std::function<std::unique_ptr<AudioOut>()> openAudio = [] { return OpenAudio(); };
};

class HostPc : public ModelPc {
 public:
  explicit HostPc(HostSettings settings);
  ~HostPc() override;

  bool OnHost() const { return console_ != nullptr; }
  Console* GetConsole() const { return console_; }
  // Whether the terminal is taken over now.
  bool TerminalInUse() const { return console_ != nullptr && console_->Active(); }
  // At the end of each statement: shows the display, and takes the terminal
  // over the first time something was drawn.
  void StatementEnded();
  // On the host: shows the display and lets this much time pass.
  void Pause(double seconds);
  // The speaker's track, handed on span by span (for --wav); nothing of it
  // is kept here.
  SpeakerTrack& Track() { return track_; }

  // --- Platform, where the host differs from the model ---
  void Out(uint16_t port, uint8_t value) override;
  void Spin(uint32_t iterations) override;
  DosAnswer SetHandleCount(uint16_t count) override;
  uint16_t MouseReset() override;
  uint16_t PushFlags() override;
  void PopFlags(uint16_t flags) override;
  StackPointerTest PushPopStackPointer() override;

  // DOS 67h leaves the handle table alone for a count up to this.
  static constexpr uint16_t kDosDefaultHandles = 20;

 protected:
  Key NextKey() override;

 private:
  bool CursorMoved();
  bool RealProcessor() const;
  void Pace(double seconds);
  void RestartClock();

  HostSettings settings_;
  Console* console_;
  SpeakerTrack track_;
  std::vector<uint8_t> shown_;  // video memory and mode as last shown or at start
  uint32_t cursorShown_ = 0;    // page 0's cursor position and shape, as last looked at
  bool wasOn_ = false;
  uint16_t counter_ = 0;

  std::unique_ptr<AudioOut> audio_;
  bool audioTried_ = false;

  std::chrono::steady_clock::time_point clockStart_;
  double machineSeconds_ = 0;

  std::optional<uint16_t> flags_;  // the flag register as last loaded
};

}  // namespace fn::host
