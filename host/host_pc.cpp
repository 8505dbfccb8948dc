// SPDX-License-Identifier: MIT
#include "host/host_pc.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "host/file_limit.h"

namespace fn::host {

namespace {
// The host keeps no history: what a run sounds or asks of DOS is streamed to
// the outputs that want it, never recorded.
ModelSettings Unrecorded(ModelSettings model) {
  model.recordLimit = 0;
  return model;
}

constexpr uint32_t kVideoStart = LinearAddress(kMonoSegment, 0);  // B000:0000 to B800:7FFF
constexpr uint32_t kVideoSize = 0x10000;

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kX86 = true;

// PUSHF before and POPF after, so the program's own flags are back before
// anything else runs. The trap flag is never loaded: it would stop the
// program at the next instruction. On x86-64 the pushes stay clear of the
// red zone below the stack pointer.
uint16_t LoadFlagsOnProcessor(uint16_t value) {
  uint16_t loaded = static_cast<uint16_t>(value & ~0x0100);
  uint16_t read;
  asm volatile(
#if defined(__x86_64__)
      "sub $128, %%rsp\n\t"
#endif
      "pushfw\n\t"
      "pushw %1\n\t"
      "popfw\n\t"
      "pushfw\n\t"
      "popw %0\n\t"
      "popfw\n\t"
#if defined(__x86_64__)
      "add $128, %%rsp\n\t"
#endif
      : "=&r"(read)
      : "r"(loaded)
      : "cc", "memory");
  return read;
}

uint16_t FlagsOnProcessor() {
  uint16_t read;
  asm volatile(
#if defined(__x86_64__)
      "sub $128, %%rsp\n\t"
#endif
      "pushfw\n\t"
      "popw %0\n\t"
#if defined(__x86_64__)
      "add $128, %%rsp\n\t"
#endif
      : "=r"(read)
      :
      : "memory");
  return read;
}

StackPointerTest StackPointerOnProcessor() {
  uintptr_t pushed, after;
  asm volatile(
#if defined(__x86_64__)
      "sub $128, %%rsp\n\t"
      "push %%rsp\n\t"
      "pop %0\n\t"
      "mov %%rsp, %1\n\t"
      "add $128, %%rsp\n\t"
#else
      "push %%esp\n\t"
      "pop %0\n\t"
      "mov %%esp, %1\n\t"
#endif
      : "=&r"(pushed), "=&r"(after)
      :
      : "memory");
  return StackPointerTest{static_cast<uint16_t>(pushed), static_cast<uint16_t>(after)};
}
#else
constexpr bool kX86 = false;
#endif

}  // namespace

HostPc::HostPc(HostSettings settings)
    : ModelPc(Unrecorded(settings.model)),
      settings_(std::move(settings)),
      console_(settings_.console),
      track_(settings_.iterationsPerSecond) {
  if (!settings_.drives.empty()) ReplaceFiles(std::make_unique<DosFiles>(settings_.drives));
  shown_.assign(Memory() + kVideoStart, Memory() + kVideoStart + kVideoSize);
  shown_.push_back(Mode());
  TakeVideoWrites();
  CursorMoved();
  RestartClock();
}

HostPc::~HostPc() = default;

// Only what was written since the last look is compared with what was
// shown: a statement that draws nothing costs no look at the page. Once the
// terminal is taken over, any write shows (the terminal's writer sends only
// the cells that differ), since a key wait in between may have shown bytes
// that were written over again since.
void HostPc::StatementEnded() {
  if (console_ == nullptr) return;
  const VideoWrites w = TakeVideoWrites();
  const uint32_t first = std::max(w.first, kVideoStart);
  const uint32_t end = std::min(w.end, kVideoStart + kVideoSize);
  bool changed = shown_.back() != Mode();
  shown_.back() = Mode();
  const bool moved = CursorMoved();
  const bool active = console_->Active();
  if (first < end) {
    uint8_t* shown = shown_.data() + (first - kVideoStart);
    const uint8_t* video = Memory() + first;
    if (active || std::memcmp(shown, video, end - first) != 0) {
      std::memcpy(shown, video, end - first);
      changed = true;
    }
  }
  if (changed || (active && moved)) console_->Show(*this);
}

bool HostPc::CursorMoved() {
  // Page 0's position and the shape, straight from the BIOS data area.
  const uint8_t* bda = Memory() + LinearAddress(kBiosDataSegment, 0);
  const uint32_t now = static_cast<uint32_t>(bda[kBiosCursorPos]) |
                       static_cast<uint32_t>(bda[kBiosCursorPos + 1]) << 8 |
                       static_cast<uint32_t>(bda[kBiosCursorStart]) << 16 |
                       static_cast<uint32_t>(bda[kBiosCursorEnd]) << 24;
  const bool moved = now != cursorShown_;
  cursorShown_ = now;
  return moved;
}

void HostPc::Pause(double seconds) {
  if (console_ == nullptr) return;
  StatementEnded();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  RestartClock();
}

Key HostPc::NextKey() {
  track_.KeyWait();
  if (console_ == nullptr) return ModelPc::NextKey();
  if (audio_) audio_->Flush();
  Key k = console_->WaitKey(*this);
  RestartClock();
  return k;
}

void HostPc::Out(uint16_t port, uint8_t value) {
  ModelPc::Out(port, value);
  const bool on = SpeakerOn();
  const uint16_t counter = TimerCounter();
  if (on == wasOn_ && (!on || counter == counter_)) return;
  const bool starts = on && !wasOn_;
  wasOn_ = on;
  counter_ = counter;
  track_.Set(on, Tone{counter, 0}.Hz());
  if (console_ == nullptr || settings_.quiet) return;
  if (!on) {
    if (audio_) audio_->Flush();
    return;
  }
  if (!audioTried_) {
    audioTried_ = true;
    audio_ = settings_.openAudio ? settings_.openAudio() : nullptr;
  }
  // Without a sound device every tone still speaks as it starts, as the
  // terminal's bell: the viewer's beep and the application's SOUND alike.
  if (!audio_ && starts) console_->Bell();
}

void HostPc::Spin(uint32_t iterations) {
  ModelPc::Spin(iterations);
  track_.Spun(iterations);
  if (console_ == nullptr) return;
  const double seconds = track_.Seconds(iterations);
  if (audio_ && SpeakerOn() && !settings_.quiet)
    audio_->Play(Tone{TimerCounter(), 0}.Hz(), seconds);
  Pace(seconds);
}

void HostPc::RestartClock() {
  clockStart_ = std::chrono::steady_clock::now();
  machineSeconds_ = 0;
}

// Busy-waits take their time: the machine's clock runs ahead of the wall
// clock by at most a millisecond. A machine that falls behind does not race
// to catch up.
void HostPc::Pace(double seconds) {
  using namespace std::chrono;
  machineSeconds_ += seconds;
  const auto due =
      clockStart_ + duration_cast<steady_clock::duration>(duration<double>(machineSeconds_));
  const auto now = steady_clock::now();
  if (due > now + milliseconds(1)) {
    std::this_thread::sleep_until(due);
  } else if (now > due + milliseconds(50)) {
    RestartClock();
  }
}

// DOS 67h as the process's limit of open files: a count up to DOS's 20 is
// granted as it stands; a larger one becomes the host's limit.
DosAnswer HostPc::SetHandleCount(uint16_t count) {
  if (console_ == nullptr) return ModelPc::SetHandleCount(count);
  if (count <= kDosDefaultHandles) return {true, 0};
  return SetOpenFileLimit(count);
}

uint16_t HostPc::MouseReset() {
  if (console_ == nullptr) return ModelPc::MouseReset();
  if (settings_.noMouse) return kMouseReset;
  return console_->OffersMouse() ? kMouseDriverAnswered : kMouseReset;
}

bool HostPc::RealProcessor() const { return kX86 && console_ != nullptr && !settings_.cpu; }

uint16_t HostPc::PushFlags() {
#if defined(__x86_64__) || defined(__i386__)
  if (RealProcessor()) return flags_ ? *flags_ : FlagsOnProcessor();
#endif
  return ModelPc::PushFlags();
}

void HostPc::PopFlags(uint16_t flags) {
#if defined(__x86_64__) || defined(__i386__)
  if (RealProcessor()) {
    flags_ = LoadFlagsOnProcessor(flags);
    return;
  }
#endif
  ModelPc::PopFlags(flags);
}

StackPointerTest HostPc::PushPopStackPointer() {
#if defined(__x86_64__) || defined(__i386__)
  if (RealProcessor()) return StackPointerOnProcessor();
#endif
  return ModelPc::PushPopStackPointer();
}

}  // namespace fn::host
