// SPDX-License-Identifier: MIT
#include "model/model_pc.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace fn {

namespace {
// Models a PC in one flat array of memory, together with its keyboard queue, DOS services, timer,
// speaker and flags. The video mode, columns, cursor and shift flags live in the array's BIOS data
// area, so a Poke() there changes what the video and key methods answer. Block methods work on the
// array directly when Plain() allows it and otherwise fall back to Platform's forms; on the direct
// path, writes to video memory are reported to Written(). File and directory requests count
// through Failing(), which may force an error, then reach DosFiles, and Traced() logs them;
// FindLastOf() alone bypasses both.
constexpr int kRows = kTextRows;

struct ModeInfo {
  uint8_t columns;
  bool text;
  uint16_t pageSize;
};

// Graphics modes have a column count too, as Teletype() moves its cursor by it. An unknown mode
// gives nullopt, which SetVideoMode() takes as nothing to do and Scroll() as no text to move.
std::optional<ModeInfo> Describe(uint8_t mode) {
  switch (mode) {
    case 0:
    case 1:
      return ModeInfo{40, true, 0x0800};
    case 2:
    case 3:
    case 7:
      return ModeInfo{80, true, 0x1000};
    case 4:
    case 5:
      return ModeInfo{40, false, kCgaBytes};
    case 6:
      return ModeInfo{80, false, kCgaBytes};
    default:
      return std::nullopt;
  }
}
// Declared ahead because TraceAnswer() and Out() share it with the DOS error traces, and the first
// of them comes before its definition.
std::string Hex2(uint32_t v);
}  // namespace

// The argument is moved away, so the other members take their values from settings_, which has to
// be declared before them in the class.
ModelPc::ModelPc(ModelSettings settings)
    : settings_(std::move(settings)),
      memory_(kMemorySize),
      port61_(settings_.port61),
      tones_(settings_.recordLimit),
      portWrites_(settings_.recordLimit),
      dosOutput_(settings_.recordLimit),
      dosRequests_(settings_.recordLimit),
      flagLoads_(settings_.recordLimit) {
  files_ = std::make_unique<DosFiles>(std::map<char, std::filesystem::path>{{'C', settings_.root}});
  SetVideoMode(settings_.mode);
  flags_ = Loadable(0x0202);  // interrupts enabled
}

ModelPc::~ModelPc() = default;

// Brings a used model back to its start while keeping the allocated memory. A member added to the
// class needs a line here too, or one run's state reaches the next. Hooks and forced failures are
// dropped as well, so a caller sets them after this call.
void ModelPc::Reset(ModelSettings settings) {
  settings_ = std::move(settings);
  std::fill(memory_.begin(), memory_.end(), uint8_t{0});
  keys_.clear();
  pendingScan_ = -1;
  port61_ = settings_.port61;
  counter2_ = 0;
  timerAccess_ = 3;
  timerHighNext_ = false;
  timerLow_ = 0;
  tones_ = BoundedLog<Tone>(settings_.recordLimit);
  sounding_.reset();
  portWrites_ = BoundedLog<PortWrite>(settings_.recordLimit);
  spun_ = 0;
  dosOutput_ = BoundedLog<std::string>(settings_.recordLimit);
  dosRequests_ = BoundedLog<std::string>(settings_.recordLimit);
  std::fill(std::begin(failures_), std::end(failures_), Failure{});
  std::fill(std::begin(calls_), std::end(calls_), 0u);
  sp_ = 0xFFFE;
  flagLoads_ = BoundedLog<uint16_t>(settings_.recordLimit);
  onKeyWait = nullptr;
  onToneEnd = nullptr;
  standardOutput = nullptr;
  trace = nullptr;
  refuseOpen.reset();
  failReadAt.reset();
  files_ = std::make_unique<DosFiles>(std::map<char, std::filesystem::path>{{'C', settings_.root}});
  // Comes after the memory is zeroed, as it fills the BIOS data area that Mode() and Columns()
  // read.
  SetVideoMode(settings_.mode);
  flags_ = Loadable(0x0202);
}

// The address is used as given, so the caller keeps it below kMemorySize. The cast lets const
// readers such as CharAt() go through VideoRead(), which is not const.
uint8_t ModelPc::Peek(uint32_t linear) const {
  if (redirectVideo_ && IsVideo(linear)) return const_cast<ModelPc*>(this)->VideoRead(linear);
  return memory_[linear];
}

// Written() hears of the byte before it is stored, whereas the block forms report after their
// copy, so it cannot count on finding the new value in memory. With redirection the byte goes to
// VideoWrite() alone and memory_ stays as it was.
void ModelPc::Poke(uint32_t linear, uint8_t value) {
  if (IsVideo(linear)) {
    Written(linear, linear + 1);
    if (redirectVideo_) return VideoWrite(linear, value);
  }
  memory_[linear] = value;
}

uint8_t ModelPc::ReadByte(uint16_t segment, uint16_t offset) {
  return Peek(Linear(segment, offset));
}

void ModelPc::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  Poke(Linear(segment, offset), value);
}

// A platform that watches video memory sees every byte through the byte
// forms, as they are virtual: its records and checks miss nothing.
bool ModelPc::Plain(uint16_t segment, uint16_t offset, uint32_t count) const {
  // An offset past 0xFFFF would wrap to the segment's start, which one straight copy cannot do.
  // Offset 0xFFFE with a count of 2 makes 0x10000 and passes; a count of 3 does not.
  return !redirectVideo_ && offset + count <= 0x10000u &&
         Linear(segment, offset) + count <= kMemorySize;
}

void ModelPc::ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) {
  if (!Plain(segment, offset, count)) return Platform::ReadBytes(segment, offset, bytes, count);
  // With a count of 0 the pointer may be null, which memcpy does not take even for no bytes.
  if (count > 0) std::memcpy(bytes, memory_.data() + Linear(segment, offset), count);
}

void ModelPc::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) {
  if (!Plain(segment, offset, count)) return Platform::WriteBytes(segment, offset, bytes, count);
  if (count == 0) return;
  const uint32_t first = Linear(segment, offset);
  std::memcpy(memory_.data() + first, bytes, count);
  // A run that lies only partly in video memory is reported whole, so Written() can be given
  // addresses outside it.
  if (IsVideo(first) || IsVideo(first + count - 1)) Written(first, first + count);
}

void ModelPc::MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) {
  if (!Plain(segment, to, count) || !Plain(segment, from, count))
    return Platform::MoveBytes(segment, to, from, count);
  if (count == 0 || to == from) return;
  const uint32_t first = Linear(segment, to);
  // The two ranges may overlap, as when a row shifts by one cell, so this cannot be memcpy.
  std::memmove(memory_.data() + first, memory_.data() + Linear(segment, from), count);
  if (IsVideo(first) || IsVideo(first + count - 1)) Written(first, first + count);
}

namespace {
// One row of a block, as memmove moves it: every byte loaded before any is
// stored. Rows of a window are short, so up to 128 bytes go in overlapping
// loads and stores here rather than in a call of memmove.
#ifdef __SSE2__
__m128i Load16(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
// Unaligned forms, here and in Load16(), since a row may start at any address.
void Store16(uint8_t* at, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); }
#endif
inline void MoveRow(uint8_t* to, const uint8_t* from, uint32_t n) {
#ifdef __SSE2__
  // For n = 80 the first four loads cover bytes 0 to 63 and the last four 16 to 79; bytes in both
  // are stored twice with the same value. All eight loads have to stay ahead of the first store,
  // or an overlapping target would spoil bytes not yet read.
  if (n >= 64 && n <= 128) {
    const __m128i a = Load16(from), b = Load16(from + 16), c = Load16(from + 32),
                  d = Load16(from + 48), e = Load16(from + n - 64), f = Load16(from + n - 48),
                  g = Load16(from + n - 32), h = Load16(from + n - 16);
    Store16(to, a), Store16(to + 16, b), Store16(to + 32, c), Store16(to + 48, d);
    Store16(to + n - 64, e), Store16(to + n - 48, f), Store16(to + n - 32, g);
    Store16(to + n - 16, h);
    return;
  }
  // For n = 40 the pieces start at 0, 16, 8 and 24 and so cover 0 to 39. Below 32 the middle two
  // fall back to 0: for n = 20 the pieces start at 0, 0, 0 and 4.
  if (n >= 16 && n < 64) {
    const __m128i a = Load16(from), b = Load16(from + (n >= 32 ? 16 : 0)),
                  c = Load16(from + (n >= 32 ? n - 32 : 0)), d = Load16(from + n - 16);
    Store16(to, a), Store16(to + (n >= 32 ? 16 : 0), b), Store16(to + (n >= 32 ? n - 32 : 0), c);
    Store16(to + n - 16, d);
    return;
  }
#endif
  if (n <= 8) {
    uint8_t row[8];
    for (uint32_t i = 0; i < n; ++i) row[i] = from[i];
    for (uint32_t i = 0; i < n; ++i) to[i] = row[i];
    return;
  }
  // Takes 9 to 15 bytes and more than 128, and without SSE2 everything above 8.
  std::memmove(to, from, n);
}

// The same for a row that does not overlap its source; a single cell (a
// window's refilled cell) as one word.
inline void CopyRow(uint8_t* to, const uint8_t* from, uint32_t n) {
  if (n == 2) {
    uint16_t cell;
    std::memcpy(&cell, from, 2);
    std::memcpy(to, &cell, 2);
    return;
  }
  MoveRow(to, from, n);
}
}  // namespace

// A block lies in plain memory when the stretch from its first byte to its
// last does; then its rows are copied here and its writes are noted once.
void ModelPc::MoveBlock(uint16_t segment, uint16_t to, uint16_t from, uint16_t width,
                        uint16_t rows, uint16_t stride) {
  // The last row counts with its width only, so a window at the segment's end is not refused for
  // bytes it never touches: 25 rows of 20 bytes at a stride of 160 give 24 * 160 + 20 = 3860.
  const uint32_t extent = rows == 0 || width == 0 ? 0 : (rows - 1u) * stride + width;
  if (!Plain(segment, to, extent) || !Plain(segment, from, extent))
    return Platform::MoveBlock(segment, to, from, width, rows, stride);
  if (extent == 0 || to == from) return;
  uint8_t* target = memory_.data() + Linear(segment, to);
  const uint8_t* source = memory_.data() + Linear(segment, from);
  if (target > source) {  // from the last row back: each row read before it is written over
    for (uint16_t i = rows; i-- > 0;) MoveRow(target + i * stride, source + i * stride, width);
  } else {
    for (uint16_t i = 0; i < rows; ++i) MoveRow(target + i * stride, source + i * stride, width);
  }
  const uint32_t first = Linear(segment, to);
  // The range reported runs from the first row to the last and includes the gaps between rows,
  // though those bytes did not change.
  if (IsVideo(first) || IsVideo(first + extent - 1)) Written(first, first + extent);
}

void ModelPc::WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t width,
                         uint16_t rows, uint16_t stride) {
  const uint32_t extent = rows == 0 || width == 0 ? 0 : (rows - 1u) * stride + width;
  if (!Plain(segment, offset, extent))
    return Platform::WriteBlock(segment, offset, bytes, width, rows, stride);
  if (extent == 0) return;
  uint8_t* target = memory_.data() + Linear(segment, offset);
  // The source has the same stride as the target: row i starts at bytes + i * stride, not at i *
  // width.
  for (uint16_t i = 0; i < rows; ++i) CopyRow(target + i * stride, bytes + i * stride, width);
  const uint32_t first = Linear(segment, offset);
  if (IsVideo(first) || IsVideo(first + extent - 1)) Written(first, first + extent);
}

void ModelPc::ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                             uint16_t count) {
  if (count == 0) return;
  if (!Plain(segment, offset, 2u * count - 1))
    return Platform::ReadCharacters(segment, offset, characters, count);
  const uint8_t* at = memory_.data() + Linear(segment, offset);
  uint16_t i = 0;
#ifdef __SSE2__
  // Sixteen cells at a time: the low byte of each 16-bit cell, packed.
  const __m128i low = _mm_set1_epi16(0x00FF);
  for (; i + 16 <= count; i = static_cast<uint16_t>(i + 16)) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * i + 16));
    // Without the mask the pack would saturate instead of cutting: the cell 0x0741 would come out
    // as 0xFF, and one with the attribute's top bit set as 0.
    const __m128i packed = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(characters + i), packed);
  }
#endif
  // The cells left over, at most 15, or all of them without SSE2.
  for (; i < count; ++i) characters[i] = at[2 * i];
}

void ModelPc::FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) {
  // Counted in 32 bits, as 0x8000 words are 0x10000 bytes. From offset 0 that still fits the
  // segment; one word more goes to the base form, which takes over any fill that would wrap.
  const uint32_t bytes = 2u * count;
  if (!Plain(segment, offset, bytes)) return Platform::FillWords(segment, offset, word, count);
  if (count == 0) return;
  const uint32_t first = Linear(segment, offset);
  uint8_t* at = memory_.data() + first;
  // Stored byte by byte, low first as on the PC, whatever the host's byte order.
  const uint8_t low = static_cast<uint8_t>(word), high = static_cast<uint8_t>(word >> 8);
  for (uint16_t i = 0; i < count; ++i) {
    at[2 * i] = low;
    at[2 * i + 1] = high;
  }
  if (IsVideo(first) || IsVideo(first + bytes - 1)) Written(first, first + bytes);
}

uint8_t ModelPc::Mode() const { return memory_[Linear(kBiosDataSegment, kBiosVideoMode)]; }
uint8_t ModelPc::Columns() const { return memory_[Linear(kBiosDataSegment, kBiosColumns)]; }
uint16_t ModelPc::TextSegment() const { return TextSegmentOf(Mode()); }

// Neither row nor column is checked here, so the caller keeps them on the screen. Cells are
// counted from the segment's start.
uint8_t ModelPc::CharAt(int row, int column) const {
  return Peek(Linear(TextSegment(), static_cast<uint16_t>((row * Columns() + column) * 2)));
}
uint8_t ModelPc::AttrAt(int row, int column) const {
  return Peek(Linear(TextSegment(), static_cast<uint16_t>((row * Columns() + column) * 2 + 1)));
}

// 0x0720 is a blank with attribute 7, and 0x4000 words are 32 KiB.
void ModelPc::ClearText(uint16_t segment) { FillWords(segment, 0, 0x0720, 0x4000); }

// An unknown mode returns before anything is touched, so the old mode and screen stay. 0x03 sets
// mode 3 and blanks the screen; 0x83 sets the same mode and leaves the characters there.
void ModelPc::SetVideoMode(uint8_t requested) {
  const bool keep = (requested & 0x80) != 0;  // bit 7: leave video memory alone
  const uint8_t mode = requested & 0x7F;
  auto info = Describe(mode);
  if (!info) return;  // the adapter has no such mode
  if (!keep) {
    // The segment is chosen from the new mode, because Mode() and TextSegment() still answer for
    // the old one until the data area is written below.
    if (mode == kMonoMode) {
      ClearText(kMonoSegment);
    } else if (info->text) {
      ClearText(kColourSegment);
    } else {
      const uint32_t cga = Linear(kColourSegment, 0);
      if (!redirectVideo_) std::fill_n(memory_.begin() + cga, kCgaBytes, uint8_t{0});
      // Redirected video takes its zeros one by one through Poke(), so that VideoWrite() gets each
      // of them.
      for (uint32_t i = 0; redirectVideo_ && i < kCgaBytes; ++i) Poke(cga + i, 0);
    }
  }
  auto bda = [this](uint16_t off) -> uint8_t& { return memory_[Linear(kBiosDataSegment, off)]; };
  bda(kBiosVideoMode) = mode;
  bda(kBiosColumns) = info->columns;
  bda(kBiosColumns + 1) = 0;
  bda(kBiosPageSize) = static_cast<uint8_t>(info->pageSize);
  bda(kBiosPageSize + 1) = static_cast<uint8_t>(info->pageSize >> 8);
  bda(kBiosPageStart) = 0;
  bda(kBiosPageStart + 1) = 0;
  // Eight pages with two bytes each, column and row: all the cursors go home, not just that of
  // page 0.
  for (uint16_t i = 0; i < 16; ++i) bda(static_cast<uint16_t>(kBiosCursorPos + i)) = 0;
  bda(kBiosCursorStart) = mode == 7 ? 0x0B : 0x06;
  bda(kBiosCursorEnd) = mode == 7 ? 0x0C : 0x07;
  bda(kBiosActivePage) = 0;
}

uint8_t ModelPc::GetVideoMode() { return Mode(); }

// The column is stored first and the row after it. The mask keeps the index within the eight
// pages, so page 9 reads page 1. The shape is shared by all pages.
CursorInfo ModelPc::ReadCursor(uint8_t page) {
  const uint16_t pos = static_cast<uint16_t>(kBiosCursorPos + (page & 7) * 2);
  return CursorInfo{memory_[Linear(kBiosDataSegment, pos + 1)],
                    memory_[Linear(kBiosDataSegment, pos)],
                    memory_[Linear(kBiosDataSegment, kBiosCursorStart)],
                    memory_[Linear(kBiosDataSegment, kBiosCursorEnd)]};
}

// Moves the cursor of page 0, the one Teletype() reads, and stores the position without clipping
// it.
void ModelPc::SetCursor(uint8_t row, uint8_t column) {
  memory_[Linear(kBiosDataSegment, kBiosCursorPos)] = column;
  memory_[Linear(kBiosDataSegment, kBiosCursorPos + 1)] = row;
}

void ModelPc::SetCursorShape(uint8_t start, uint8_t end) {
  memory_[Linear(kBiosDataSegment, kBiosCursorStart)] = start;
  memory_[Linear(kBiosDataSegment, kBiosCursorEnd)] = end;
}

// A row off the screen or a negative column writes nothing and leaves the cursor alone. Text is
// cut at the last column, never wrapped: "abc" at column 78 of 80 writes "ab" and leaves the
// cursor at 79, not at 80.
void ModelPc::Say(int row, int column, const std::string& text, uint8_t attribute) {
  const int cols = Columns();
  if (row < 0 || row >= kRows || column < 0) return;
  int c = column;
  for (unsigned char ch : text) {
    if (c >= cols) break;
    const uint16_t off = static_cast<uint16_t>((row * cols + c) * 2);
    Poke(Linear(TextSegment(), off), ch);
    Poke(Linear(TextSegment(), static_cast<uint16_t>(off + 1)), attribute);
    ++c;
  }
  SetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(std::min(c, cols - 1)));
}

void ModelPc::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                       uint8_t right) {
  Scroll(true, lines, attribute, top, left, bottom, right);
}

void ModelPc::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                         uint8_t bottom, uint8_t right) {
  Scroll(false, lines, attribute, top, left, bottom, right);
}

// As a PC BIOS: corners beyond the screen are clipped to it, a count of 0
// or one larger than the window's height blanks the window, nothing outside
// the window changes and the cursor stays. Text modes only.
void ModelPc::Scroll(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                     uint8_t bottom, uint8_t right) {
  auto info = Describe(Mode());
  if (!info || !info->text) return;
  const int cols = info->columns;
  const int b = std::min<int>(bottom, kRows - 1);
  const int r = std::min<int>(right, cols - 1);
  // With the far corner clipped, this catches reversed corners and also a window that starts
  // beyond the screen.
  if (top > b || left > r) return;
  const int height = b - top + 1;
  const int n = (lines == 0 || lines > height) ? height : lines;
  // Cells are counted from the active page's start, kept low byte first in the BIOS data area.
  const uint16_t page =
      static_cast<uint16_t>(memory_[Linear(kBiosDataSegment, kBiosPageStart)] |
                            memory_[Linear(kBiosDataSegment, kBiosPageStart + 1)] << 8);
  const uint16_t seg = TextSegment();
  auto cell = [&](int row, int col) {
    return Linear(seg, static_cast<uint16_t>(page + (row * cols + col) * 2));
  };
  const uint32_t width = static_cast<uint32_t>(r - left + 1) * 2;
  // Kept in 32 bits, unlike cell(), so that a row running past the segment's end shows as 0x10000
  // or more instead of wrapping unseen.
  auto offsetOf = [&](int row) { return page + static_cast<uint32_t>(row * cols + left) * 2; };
  // Three ways, fastest first: a straight move in plain memory, MoveBytes() when video is
  // redirected, and cell by cell for a row that crosses 64 KiB, where cell() wraps each offset.
  auto copyRow = [&](int from, int to) {
    const uint32_t source = offsetOf(from), target = offsetOf(to);
    if (source < 0x10000 && target < 0x10000 && Plain(seg, static_cast<uint16_t>(source), width) &&
        Plain(seg, static_cast<uint16_t>(target), width)) {
      const uint32_t at = Linear(seg, static_cast<uint16_t>(target));
      std::memmove(&memory_[at], &memory_[Linear(seg, static_cast<uint16_t>(source))], width);
      Written(at, at + width);
      return;
    }
    if (source + width <= 0x10000 && target + width <= 0x10000) {  // watched: its own bulk form
      MoveBytes(seg, static_cast<uint16_t>(target), static_cast<uint16_t>(source),
                static_cast<uint16_t>(width));
      return;
    }
    for (int c = left; c <= r; ++c) {
      Poke(cell(to, c), Peek(cell(from, c)));
      Poke(cell(to, c) + 1, Peek(cell(from, c) + 1));
    }
  };
  auto blankRow = [&](int row) {
    const uint32_t target = offsetOf(row);
    if (target + width <= 0x10000) {
      // The blank is the low byte, so attribute 0x1E gives the word 0x1E20 and lands as 20 1E.
      FillWords(seg, static_cast<uint16_t>(target), static_cast<uint16_t>(attribute << 8 | 0x20),
                static_cast<uint16_t>(width / 2));
      return;
    }
    for (int c = left; c <= r; ++c) {
      Poke(cell(row, c), 0x20);
      Poke(cell(row, c) + 1, attribute);
    }
  };
  if (up) {
    // For rows 5 to 10 and 2 lines, rows 7 to 10 go to 5 to 8, then 9 and 10 are blanked. When n
    // is the full height nothing is copied and every row is blanked.
    for (int row = top; row + n <= b; ++row) copyRow(row + n, row);
    for (int row = b - n + 1; row <= b; ++row) blankRow(row);
  } else {
    // Runs from the bottom row up, since each target lies below its source; the other order would
    // copy rows already written over.
    for (int row = b; row - n >= top; --row) copyRow(row - n, row);
    for (int row = top; row < top + n; ++row) blankRow(row);
  }
}

// Nobody can press a key while the model runs, so an empty queue ends the routine with an
// exception instead of waiting forever. What the routine did until then stays.
Key ModelPc::NextKey() {
  if (keys_.empty()) throw NoMoreKeys();
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

// Sets the shift state that belongs to the key just read, so ShiftFlags() answers for that key.
// The old shift bits go first, a shifted key shows as the left one, and the other flags are kept.
void ModelPc::TakeKey(const Key& key) {
  uint8_t& flags = memory_[Linear(kBiosDataSegment, kBiosKeyFlags)];
  flags = static_cast<uint8_t>((flags & ~kShiftKeys) | (key.shift ? kLeftShift : 0));
}

uint16_t ModelPc::ReadKey() {
  // Called before the queue is looked at, so the hook can still add the key that is about to be
  // read.
  if (onKeyWait) onKeyWait();
  Key k = NextKey();
  TakeKey(k);
  // Scan code high, character low: Esc with scan 0x01 and character 0x1B reads as 0x011B.
  return static_cast<uint16_t>(k.scan << 8 | k.ascii);
}

uint8_t ModelPc::ShiftFlags() { return memory_[Linear(kBiosDataSegment, kBiosKeyFlags)]; }

// A key without a character takes two calls: Down, with scan 0x50, answers 0 first and 0x50 on the
// next call, which takes no key from the queue. pendingScan_ is -1 when nothing is owed, as every
// byte value could be a scan code.
uint8_t ModelPc::DosInputNoEcho() {
  if (pendingScan_ >= 0) {
    const uint8_t scan = static_cast<uint8_t>(pendingScan_);
    pendingScan_ = -1;
    TraceAnswer("07", scan);
    return scan;
  }
  if (onKeyWait) onKeyWait();
  Key k = NextKey();
  TakeKey(k);
  if (k.ascii == 0) pendingScan_ = k.scan;
  TraceAnswer("07", k.ascii);
  return k.ascii;
}

// The requests that cannot fail, for the trace only: the request and its
// answer in hex.
void ModelPc::TraceAnswer(const std::string& request, uint32_t answer) {
  if (trace) trace(request + " = " + Hex2(answer));
}

// Only the character byte is written, so a cell keeps its attribute. A line feed keeps the column
// and needs a carriage return to reach column 0, and a bell leaves the cursor alone. In graphics
// modes nothing is drawn, yet the cursor advances.
void ModelPc::Teletype(uint8_t c) {
  CursorInfo cur = ReadCursor(0);
  const int cols = Columns();
  int row = cur.row, col = cur.column;
  if (c == '\r') {
    col = 0;
  } else if (c == '\n') {
    ++row;
  } else if (c == 0x08) {
    if (col > 0) --col;
  } else if (c == 0x07) {
    return;
  } else {
    auto info = Describe(Mode());
    if (info && info->text) {
      const uint16_t off = static_cast<uint16_t>((row * cols + col) * 2);
      Poke(Linear(TextSegment(), off), c);
    }
    // The wrap comes with the character that fills the row, not with the next one: after column 79
    // the cursor is already at column 0 of the row below.
    if (++col >= cols) {
      col = 0;
      ++row;
    }
  }
  // Reached by a line feed or a wrap on the last row. A character at row 24, column 79 scrolls the
  // screen at once and leaves the cursor at row 24, column 0.
  if (row >= kRows) {
    ScrollUp(1, 0x07, 0, 0, kRows - 1, static_cast<uint8_t>(cols - 1));
    row = kRows - 1;
  }
  SetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(col));
}

void ModelPc::DosDisplayString(const char* text) {
  std::string s;
  // DOS reads up to the '$'; the model also stops at a NUL so that a text
  // without its '$' is never read past its end.
  for (const char* p = text; *p != '$' && *p != '\0'; ++p) s += *p;
  dosOutput_.Add(s);
  if (trace) trace("09 " + s + "$");
  // A hook for standard output takes the whole text in place of the screen; the log and the trace
  // have it either way.
  if (standardOutput) {
    standardOutput(s);
    return;
  }
  for (unsigned char c : s) Teletype(c);
}

// The major version is the low byte: 0x1E03 is 3.30.
uint16_t ModelPc::DosVersion() {
  TraceAnswer("30", settings_.dosVersion);
  return settings_.dosVersion;
}

namespace {
// The error a service gives when made to fail without a code of its own.
// clang-format off
constexpr uint16_t kUsualError[kDosServiceCount] = {
    dos_error::kFileNotFound,  dos_error::kAccessDenied,  dos_error::kInvalidHandle,
    dos_error::kInvalidHandle, dos_error::kAccessDenied,  dos_error::kAccessDenied,
    dos_error::kPathNotFound,  dos_error::kInsufficientMemory};
// clang-format on

std::string Hex2(uint32_t v) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  // Runs at least once, so 0 gives "00" after the padding; larger values keep all their digits, as
  // 0x3D9 gives "3D9".
  do {
    s.insert(s.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  if (s.size() < 2) s.insert(s.begin(), '0');
  return s;
}
}  // namespace

// nth counts from this call on, which is why the present count is stored: nth 2 fails the second
// request after it and no other, while 0 fails each one until ClearFailures(). Arming a service
// again replaces its earlier failure.
void ModelPc::FailService(DosService service, uint32_t nth, std::optional<uint16_t> error) {
  const int i = static_cast<int>(service);
  failures_[i] = Failure{true, nth, calls_[i], error.value_or(kUsualError[i])};
}

void ModelPc::ClearFailures() {
  for (Failure& f : failures_) f = Failure{};
}

// Counts the request even with nothing armed, so each service method has to call it exactly once
// per request. Armed after 3 calls with nth 2, it holds from = 3, and call 5 fails because 5 - 3
// is 2.
std::optional<uint16_t> ModelPc::Failing(DosService service) {
  const int i = static_cast<int>(service);
  const uint32_t call = ++calls_[i];
  const Failure& f = failures_[i];
  if (!f.armed) return std::nullopt;
  if (f.nth == 0 || call - f.from == f.nth) return f.error;
  return std::nullopt;
}

// The answer arrives as an argument, so the request has been carried out before it is logged. The
// log keeps the request alone; the trace adds a value in decimal or an error in hex.
DosAnswer ModelPc::Traced(const std::string& request, DosAnswer answer) {
  dosRequests_.Add(request);
  if (trace)
    trace(request +
          (answer.ok ? " = " + std::to_string(answer.value) : " = error " + Hex2(answer.value)));
  return answer;
}

// A forced failure answers without asking DosFiles, so nothing is created; the other path services
// do the same.
DosAnswer ModelPc::MakeDirectory(const char* path) {
  auto fail = Failing(DosService::MakeDir);
  return Traced(std::string("39 ") + path,
                fail ? DosAnswer{false, *fail} : files_->MakeDirectory(path));
}

DosAnswer ModelPc::RemoveDirectory(const char* path) {
  auto fail = Failing(DosService::RemoveDir);
  return Traced(std::string("3A ") + path,
                fail ? DosAnswer{false, *fail} : files_->RemoveDirectory(path));
}

DosAnswer ModelPc::ChangeDirectory(const char* path) {
  auto fail = Failing(DosService::ChangeDir);
  return Traced(std::string("3B ") + path,
                fail ? DosAnswer{false, *fail} : files_->ChangeDirectory(path));
}

DosAnswer ModelPc::Open(const char* name, uint8_t access) {
  auto fail = Failing(DosService::Open);
  // A failure armed by FailService() goes first, as it has its own code; refuseOpen counts nothing
  // and refuses every open while it is set.
  if (!fail && refuseOpen) fail = refuseOpen;
  return Traced(std::string("3D ") + name,
                fail ? DosAnswer{false, *fail} : files_->Open(name, access));
}

DosAnswer ModelPc::Close(uint16_t handle) {
  auto fail = Failing(DosService::Close);
  // A failed close still lets the handle go, so a run never keeps a file.
  DosAnswer answer = files_->Close(handle);
  if (fail) answer = {false, *fail};
  return Traced("3E " + std::to_string(handle), answer);
}

DosAnswer ModelPc::Read(uint16_t handle, void* buffer, uint16_t count) {
  const std::string request = "3F " + std::to_string(handle) + " " + std::to_string(count);
  auto fail = Failing(DosService::Read);
  // Fails any read that would cover the byte at failReadAt. With 1000 set and the handle at 512, a
  // count of 512 fails, while 488 ends at byte 999 and succeeds. The position does not move on a
  // failure, so the same read fails again. The comparison with the position keeps the subtraction
  // from going below zero.
  if (!fail && failReadAt && count > 0) {
    auto pos = files_->Position(handle);
    if (pos && *failReadAt >= *pos && *failReadAt - *pos < count) fail = dos_error::kAccessDenied;
  }
  return Traced(request, fail ? DosAnswer{false, *fail} : files_->Read(handle, buffer, count));
}

DosAnswer ModelPc::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  // Seeks from the start read as before ("42 handle position"); the others
  // name their origin.
  std::string request = "42 " + std::to_string(handle) + " " + std::to_string(offset);
  if (from == SeekFrom::Current) request += " current";
  if (from == SeekFrom::End) request += " end";
  auto fail = Failing(DosService::Seek);
  return Traced(request, fail ? DosAnswer{false, *fail} : files_->Seek(handle, offset, from));
}

namespace {
// The last byte of bytes[0, count) that is a or b, or nullptr.
const uint8_t* LastOf(const uint8_t* bytes, size_t count, uint8_t a, uint8_t b) {
#ifdef __GLIBC__
  // Finds the last a, then looks for b only in the bytes after it, so a hit there is the later of
  // the two. In "xaybz" the a is at 1 and the b at 3 wins; in "ybxaz" no b follows and the a
  // stands. Without any a the second search covers everything.
  const auto* found = static_cast<const uint8_t*>(memrchr(bytes, a, count));
  const size_t after = found == nullptr ? 0 : static_cast<size_t>(found - bytes) + 1;
  if (a == b) return found;
  const auto* other = static_cast<const uint8_t*>(memrchr(bytes + after, b, count - after));
  return other != nullptr ? other : found;
#else
  for (size_t i = count; i-- > 0;)
    if (bytes[i] == a || bytes[i] == b) return bytes + i;
  return nullptr;
#endif
}
}  // namespace

// Searches the bytes from up to, but not including, to, using its own buffer and not the caller's.
// It reads through DosFiles directly, so these reads are neither counted nor traced; that is why
// it declines, with its first field false, while a read or seek failure is set up. The handle's
// position is left where the last read ended.
FileFind ModelPc::FindLastOf(uint16_t handle, uint32_t from, uint32_t to, uint8_t a, uint8_t b,
                             uint8_t*, uint16_t) {
  if (failReadAt || failures_[static_cast<int>(DosService::Read)].armed ||
      failures_[static_cast<int>(DosService::Seek)].armed)
    return {false, false, 0, 0};
  const DosAnswer end = files_->Seek(handle, 0, SeekFrom::End);
  if (!end.ok) return {false, false, 0, 0};
  // Reads that grow from 4 KiB to 60 KiB: a byte near the end costs
  // little, a long stretch without one goes at the disk's pace.
  constexpr uint32_t kLargest = 60 * 1024;
  if (findBuffer_.size() < kLargest) findBuffer_.resize(kLargest);
  uint32_t at = std::min(to, end.value);
  uint32_t size = 4096;
  // Works back from the end, so the first piece with a hit holds the last one. From 0 to 10000 it
  // reads 5904 to 9999, then 0 to 5903.
  while (at > from) {
    const uint32_t n = std::min(at - from, size);
    at -= n;
    const DosAnswer got = files_->Seek(handle, at, SeekFrom::Start).ok
                              ? files_->Read(handle, findBuffer_.data(), static_cast<uint16_t>(n))
                              : DosAnswer{false, 0};
    if (!got.ok || got.value != n) return {false, false, 0, end.value};
    if (const uint8_t* found = LastOf(findBuffer_.data(), n, a, b))
      return {true, true, at + static_cast<uint32_t>(found - findBuffer_.data()), end.value};
    // Doubles from 4096 to 32768 and then stops at 61440, because 65536 would not fit the 16-bit
    // count of a read.
    size = std::min(2 * size, kLargest);
  }
  return {true, false, 0, end.value};
}

// Only judges the count against the settings' limit; no table of handles grows or shrinks.
DosAnswer ModelPc::SetHandleCount(uint16_t count) {
  auto fail = Failing(DosService::Handles);
  DosAnswer answer{true, 0};
  if (fail)
    answer = {false, *fail};
  else if (count > settings_.handleLimit)
    answer = {false, settings_.handleRefusal};
  return Traced("67 " + std::to_string(count), answer);
}

uint8_t ModelPc::StationNumber() {
  TraceAnswer("DC", settings_.station);
  return settings_.station;
}

uint16_t ModelPc::MouseReset() { return settings_.mouseAnswer; }

// Port 61h reads back what was last written, or its setting before any write. Other ports read
// 0xFF, as when no device answers.
uint8_t ModelPc::In(uint16_t port) {
  if (port == kSystemControlPort) return port61_;
  return 0xFF;
}

// Every write is recorded, whatever the port. Three ports act: the timer's control port says how
// channel 2 gets its count, the channel's own port takes the count, and the system control port
// switches the speaker.
void ModelPc::Out(uint16_t port, uint8_t value) {
  portWrites_.Add({port, value});
  if (trace) trace("OUT " + Hex2(port) + " " + Hex2(value));
  if (port == kTimerControlPort) {
    if ((value & 0xC0) == 0x80) {  // channel 2
      const uint8_t access = (value >> 4) & 0x03;
      // Access 0 only latches the count for reading, so it must not disturb a count that is half
      // loaded. 0xB6 has channel 2 in its top bits and access 3, low byte then high.
      if (access != 0) {
        timerAccess_ = access;
        timerHighNext_ = false;
      }
    }
  } else if (port == kTimer2Port) {
    // Access 1 and 2 load one byte and make the other 0. Access 3 takes two writes: A9 and then 04
    // give 0x04A9, and counter2_ keeps its old value until the second.
    if (timerAccess_ == 1) {
      counter2_ = value;
    } else if (timerAccess_ == 2) {
      counter2_ = static_cast<uint16_t>(value << 8);
    } else if (!timerHighNext_) {
      timerLow_ = value;
      timerHighNext_ = true;
    } else {
      counter2_ = static_cast<uint16_t>(value << 8 | timerLow_);
      timerHighNext_ = false;
    }
  } else if (port == kSystemControlPort) {
    // The old state has to be taken before port61_ changes, as a tone starts or ends only when the
    // speaker switches. The count is copied at the start, so loading the timer during a tone does
    // not alter its record.
    const bool wasOn = SpeakerOn();
    port61_ = value;
    if (!wasOn && SpeakerOn()) {
      sounding_ = Tone{counter2_, 0};
      tones_.Add(*sounding_);
    } else if (wasOn && !SpeakerOn() && sounding_) {
      // The hook gets the tone with the iterations Spin() added, so it has to run before the tone
      // is forgotten.
      if (onToneEnd) onToneEnd(*sounding_);
      sounding_.reset();
    }
  }
}

// Nothing waits here; time is only counted. The current tone is held both in sounding_ and as the
// log's last entry, and both have to grow together.
void ModelPc::Spin(uint32_t iterations) {
  spun_ += iterations;
  if (SpeakerOn() && sounding_) {
    sounding_->iterations += iterations;
    if (!tones_.empty()) tones_.back().iterations += iterations;
  }
}

// Bit 1 always reads one, bits 3 and 5 zero; bits 12 to 15 as the class has them.
uint16_t ModelPc::Loadable(uint16_t flags) const {
  uint16_t f = static_cast<uint16_t>((flags | 0x0002) & ~0x0028);
  // These bits are how a program tells processors apart. Loading 0x7000 gives 0xF002 on the 8086,
  // 0x0002 on the 80286 and 0x7002 on the 80386. The class that pushes the new SP keeps the bits
  // as loaded and is known by PushPopStackPointer() instead.
  switch (settings_.cpu) {
    case CpuClass::k8086:
      f |= kTopFlagBits;
      break;
    case CpuClass::kPushesNewSp:
      break;
    case CpuClass::k80286:
      f &= static_cast<uint16_t>(~kTopFlagBits);
      break;
    case CpuClass::k80386:
      f &= 0x7FFF;
      break;
  }
  return f;
}

// The log keeps the value as the routine gave it, while PushFlags() later returns what the
// processor class let through.
void ModelPc::PopFlags(uint16_t flags) {
  flagLoads_.Add(flags);
  flags_ = Loadable(flags);
}

uint16_t ModelPc::PushFlags() { return flags_; }

// The first value is what a push of SP stores, the second is SP itself. With SP at 0xFFFE the
// older classes store 0xFFFC and the others 0xFFFE; sp_ does not change, as the pop undoes the
// push.
StackPointerTest ModelPc::PushPopStackPointer() {
  const bool pushesNew =
      settings_.cpu == CpuClass::k8086 || settings_.cpu == CpuClass::kPushesNewSp;
  return StackPointerTest{static_cast<uint16_t>(pushesNew ? sp_ - 2 : sp_), sp_};
}

}  // namespace fn
