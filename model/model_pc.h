// SPDX-License-Identifier: MIT
#pragma once
// The modelled PC: a deterministic machine held in memory, which records
// what tests want to see (tones and port writes, DOS output and requests).
// Drive C: is a real host directory.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "drives/dos_files.h"
#include "platform/error.h"
#include "platform/platform.h"

namespace fn {

// A tone of the speaker: from the moment port 61h switched it on until it
// was switched off, with the iterations spent meanwhile.
struct Tone {
  uint16_t counter = 0;  // timer channel 2's counter (0 stands for 65536)
  uint64_t iterations = 0;
  double Hz() const { return kTimerClock / (counter == 0 ? 65536.0 : counter); }
};

struct PortWrite {
  uint16_t port;
  uint8_t value;
  bool operator==(const PortWrite&) const = default;
};

// What the model records for tests: the newest entries up to a limit, so a
// long run never grows; `Total()` counts every entry ever added.
template <typename T>
class BoundedLog {
 public:
  explicit BoundedLog(size_t limit) : limit_(limit) {}
  void Add(T entry) {
    ++total_;
    if (limit_ == 0) return;
    if (items_.size() == limit_) items_.pop_front();
    items_.push_back(std::move(entry));
  }
  size_t Total() const { return total_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  std::vector<T> Vector() const { return {items_.begin(), items_.end()}; }
  T& back() { return items_.back(); }
  const T& operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const std::vector<T>& other) const {
    return items_.size() == other.size() && std::equal(items_.begin(), items_.end(), other.begin());
  }

 private:
  size_t limit_;
  size_t total_ = 0;
  std::deque<T> items_;
};

// Memory that comes zeroed from the system (calloc) and is not filled again:
// pages that a run never touches are never made resident.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <typename U>
  void construct(U*) {}  // zero already
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  bool operator==(const ZeroedAllocator&) const { return true; }
};

// The DOS services that can be made to fail, by the names tools use.
enum class DosService : uint8_t { Open, Read, Seek, Close, MakeDir, RemoveDir, ChangeDir, Handles };
constexpr int kDosServiceCount = 8;

// Thrown when a routine waits for a key and none is left: a test must never
// hang on the keyboard.
class NoMoreKeys : public Error {
 public:
  NoMoreKeys() : Error("a routine waits for a key and no key is left") {}
};

struct ModelSettings {
  uint8_t mode = 3;                  // the video mode the machine starts in
  std::filesystem::path root = ".";  // drive C:
  uint16_t dosVersion = 0x0005;      // DOS 5.0
  uint8_t station = 0;
  uint16_t handleLimit = 0xFFFF;  // largest count DOS 67h accepts: any 16-bit count, as DOS
  uint16_t handleRefusal = 0x08;  // the error code for a larger count
  uint16_t mouseAnswer = kMouseDriverAnswered;  // or kMouseReset: no driver
  CpuClass cpu = CpuClass::k80386;
  uint8_t port61 = 0x30;  // system control port at power on
  // How many of the newest DOS requests, port writes, tones, flag loads and
  // DOS outputs each record keeps; 0 keeps none.
  size_t recordLimit = 4096;
};

class ModelPc : public Platform {
 public:
  static constexpr uint32_t kMemorySize = fn::kMemorySize;

  explicit ModelPc(ModelSettings settings = {});
  virtual ~ModelPc();
  // The machine a new ModelPc(settings) would be, its megabyte cleared in
  // place rather than allocated again: for runs of many short sessions.
  // Video memory stays redirected as it is.
  void Reset(ModelSettings settings);

  // --- Platform ---
  uint8_t ReadByte(uint16_t segment, uint16_t offset) override;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) override;
  void ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) override;
  void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) override;
  void MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) override;
  void MoveBlock(uint16_t segment, uint16_t to, uint16_t from, uint16_t width, uint16_t rows,
                 uint16_t stride) override;
  void WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t width,
                  uint16_t rows, uint16_t stride) override;
  void ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                      uint16_t count) override;
  void FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) override;
  void SetVideoMode(uint8_t mode) override;
  CursorInfo ReadCursor(uint8_t page) override;
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                uint8_t right) override;
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right) override;
  uint8_t GetVideoMode() override;
  uint16_t ReadKey() override;
  uint8_t ShiftFlags() override;
  uint8_t DosInputNoEcho() override;
  void DosDisplayString(const char* text) override;
  uint16_t DosVersion() override;
  DosAnswer MakeDirectory(const char* path) override;
  DosAnswer RemoveDirectory(const char* path) override;
  DosAnswer ChangeDirectory(const char* path) override;
  DosAnswer Open(const char* name, uint8_t access) override;
  DosAnswer Close(uint16_t handle) override;
  DosAnswer Read(uint16_t handle, void* buffer, uint16_t count) override;
  DosAnswer Seek(uint16_t handle, uint32_t offset, SeekFrom from) override;
  // In reads of its own straight from the files, larger than DOS's, neither
  // recorded nor traced as DOS requests. Declined (not ok) while a test has
  // a read or seek failure asked for: the reader's own reads then meet it.
  FileFind FindLastOf(uint16_t handle, uint32_t from, uint32_t to, uint8_t a, uint8_t b,
                      uint8_t* scratch, uint16_t size) override;
  DosAnswer SetHandleCount(uint16_t count) override;
  uint8_t StationNumber() override;
  uint16_t MouseReset() override;
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void Spin(uint32_t iterations) override;
  uint16_t PushFlags() override;
  void PopFlags(uint16_t flags) override;
  StackPointerTest PushPopStackPointer() override;

  // --- The machine's state, for tests and tools ---
  // A stretch of video memory written (linear addresses, first to end - 1;
  // empty when first == end), by the routines and the BIOS services alike.
  // Writes through Memory() are not seen.
  struct VideoWrites {
    uint32_t first;
    uint32_t end;
  };
  // What was written since a display (a terminal) last asked, so that it
  // composes only that.
  VideoWrites TakeDisplayWrites() { return Take(displayed_); }
  uint8_t* Memory() { return memory_.data(); }  // the whole 1 MiB
  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return LinearAddress(segment, offset);
  }
  uint8_t Mode() const;
  uint8_t Columns() const;
  // The text page of the current mode: B000:0000 in mode 7, else B800:0000.
  uint16_t TextSegment() const;
  uint8_t CharAt(int row, int column) const;
  uint8_t AttrAt(int row, int column) const;
  // Writes text on the text page from (row, column) on, clipped at the
  // row's end, and leaves the cursor after it; as the application's @ SAY.
  void Say(int row, int column, const std::string& text, uint8_t attribute = 0x07);
  void SetCursor(uint8_t row, uint8_t column);      // INT 10h 02h, page 0
  void SetCursorShape(uint8_t start, uint8_t end);  // INT 10h 01h

  // Keyboard.
  void PushKey(Key key) { keys_.push_back(key); }
  size_t KeysLeft() const { return keys_.size(); }
  // Called each time a routine is about to wait for a key.
  std::function<void()> onKeyWait;

  // Speaker and ports.
  const BoundedLog<Tone>& Tones() const { return tones_; }
  const BoundedLog<PortWrite>& PortWrites() const { return portWrites_; }
  // The tone sounding now, as far as it has gone.
  const std::optional<Tone>& Sounding() const { return sounding_; }
  // Called when a tone ends (port 61h switches the speaker off).
  std::function<void(const Tone&)> onToneEnd;
  uint64_t SpunIterations() const { return spun_; }
  bool SpeakerOn() const { return (port61_ & kSpeakerBits) == kSpeakerBits; }
  uint16_t TimerCounter() const { return counter2_; }
  uint8_t Port61() const { return port61_; }

  // DOS.
  DosFiles& Files() { return *files_; }
  const BoundedLog<std::string>& DosOutput() const { return dosOutput_; }
  // Where DOS's standard output goes when it is redirected (a file, a pipe):
  // set, DOS 09h text goes here instead of to the screen at the cursor.
  std::function<void(const std::string&)> standardOutput;
  // The DOS requests made, as "39 path", "3D name", "67 count"...
  const BoundedLog<std::string>& DosRequests() const { return dosRequests_; }
  // Sees every DOS request with its answer ("3D A.TXT = 5", "3F 5 10240 =
  // error 05") and every port write ("OUT 61 33"), in order, as they happen.
  std::function<void(const std::string&)> trace;
  // Failures a test can ask for: every open refused with this code; a read
  // whose bytes would include this file offset fails.
  std::optional<uint16_t> refuseOpen;
  std::optional<uint32_t> failReadAt;
  // Makes a DOS service fail with DOS's error code: at its nth call from
  // now (counted from 1), or at every call when nth is 0. Without an error
  // code the service's usual one is given.
  void FailService(DosService service, uint32_t nth = 0, std::optional<uint16_t> error = {});
  void ClearFailures();
  // The calls of a service made so far.
  uint32_t ServiceCalls(DosService service) const { return calls_[static_cast<int>(service)]; }

  // Processor: the flag register as the routine left it, and every value
  // loaded into it.
  uint16_t Flags() const { return flags_; }
  void SetFlags(uint16_t flags) { flags_ = Loadable(flags); }
  const BoundedLog<uint16_t>& FlagLoads() const { return flagLoads_; }

 protected:
  // All video memory (A000:0000 to BFFF:FFFF) is read and written through
  // these once a platform redirects it, the BIOS services included; by
  // default the model's own memory holds it.
  void RedirectVideo(bool on) { redirectVideo_ = on; }
  virtual uint8_t VideoRead(uint32_t linear) { return memory_[linear]; }
  virtual void VideoWrite(uint32_t linear, uint8_t value) { memory_[linear] = value; }
  static bool IsVideo(uint32_t linear) { return linear >= 0xA0000 && linear < 0xC0000; }

  // The stretch written since the platform last took it, for a platform
  // that shows the screen: a statement looks at no more than changed.
  VideoWrites TakeVideoWrites() { return Take(written_); }

  // For a host PC: where the DOS files live and how keys arrive.
  void ReplaceFiles(std::unique_ptr<DosFiles> files) { files_ = std::move(files); }
  virtual Key NextKey();  // waits for a key; the model's queue throws when empty

 private:
  void Scroll(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
              uint8_t right);
  void TakeKey(const Key& key);
  uint16_t Loadable(uint16_t flags) const;
  void Teletype(uint8_t c);
  void TraceAnswer(const std::string& request, uint32_t answer);
  void ClearText(uint16_t segment);
  uint8_t Peek(uint32_t linear) const;
  void Poke(uint32_t linear, uint8_t value);
  // Whether count bytes from the offset lie in plain memory that nothing
  // watches, unwrapped: then one memory operation does what the byte form
  // does.
  bool Plain(uint16_t segment, uint16_t offset, uint32_t count) const;
  static constexpr uint32_t kNoWrite = 0xFFFFFFFF;
  void Written(uint32_t first, uint32_t end) {
    if (first < written_.first) written_.first = first;
    if (end > written_.end) written_.end = end;
    if (first < displayed_.first) displayed_.first = first;
    if (end > displayed_.end) displayed_.end = end;
  }
  static VideoWrites Take(VideoWrites& range) {
    const VideoWrites w{range.first, range.end < range.first ? range.first : range.end};
    range = {kNoWrite, 0};
    return w;
  }
  // Counts a call of the service; the error code when it is to fail now.
  std::optional<uint16_t> Failing(DosService service);
  DosAnswer Traced(const std::string& request, DosAnswer answer);

  ModelSettings settings_;
  std::vector<uint8_t, ZeroedAllocator<uint8_t>> memory_;
  std::vector<uint8_t> findBuffer_;  // FindLastOf's reads
  std::deque<Key> keys_;
  int pendingScan_ = -1;  // DOS 07h: the scan code of an extended key

  uint8_t port61_;
  uint16_t counter2_ = 0;
  uint8_t timerAccess_ = 3;  // low byte then high byte
  bool timerHighNext_ = false;
  uint8_t timerLow_ = 0;
  BoundedLog<Tone> tones_;
  std::optional<Tone> sounding_;
  BoundedLog<PortWrite> portWrites_;
  uint64_t spun_ = 0;

  std::unique_ptr<DosFiles> files_;
  BoundedLog<std::string> dosOutput_;
  BoundedLog<std::string> dosRequests_;
  struct Failure {
    bool armed = false;
    uint32_t nth = 0;   // 0: every call
    uint32_t from = 0;  // the calls made when it was armed
    uint16_t error = 0;
  };
  Failure failures_[kDosServiceCount];
  uint32_t calls_[kDosServiceCount] = {};
  bool redirectVideo_ = false;
  VideoWrites written_{kNoWrite, 0};
  VideoWrites displayed_{kNoWrite, 0};

  uint16_t flags_ = 0x0202;
  uint16_t sp_ = 0xFFFE;
  BoundedLog<uint16_t> flagLoads_;
};

}  // namespace fn
