// SPDX-License-Identifier: MIT
#include "viewer/viewer_file.h"

namespace fn {

bool ViewerFile::Open(const char* name) {
  if (name == nullptr) return false;
  uint16_t length = 0;
  while (length < kNameSize && name[length] != '\0') ++length;
  if (length >= kNameSize) return false;  // no room for it and its NUL
  for (uint16_t i = 0; i <= length; ++i) name_[i] = name[i];

  origin_ = kNothingLoaded;  // the next Rewind always reads
  repeat_.known = false;
  tail_ = {};
  open_ = false;
  const DosAnswer answer = pc_.Open(name_, 0x00);  // read only, compatibility sharing
  if (!answer.ok) return false;
  handle_ = static_cast<uint16_t>(answer.value);
  open_ = true;
  return true;
}

void ViewerFile::Close() {
  if (!open_) return;
  pc_.Close(handle_);
  open_ = false;
}

void ViewerFile::BlockRead(uint32_t offset, uint16_t at, uint16_t count) {
  if (at > kBufferSize) at = kBufferSize;
  if (count > kBufferSize - at) count = static_cast<uint16_t>(kBufferSize - at);
  dataEnd_ = kNoDataEnd;
  repeat_.known = false;  // the buffer changes
  // A read after a failed seek would bring bytes from elsewhere in the
  // file: it is not made, and counts as a failed read.
  const bool placed = pc_.Seek(handle_, offset, SeekFrom::Start).ok;
  const DosAnswer answer = placed ? pc_.Read(handle_, text_ + at, count) : DosAnswer{false, 0};
  // A failed read counts as 0 bytes: for the reader the text ends there.
  uint16_t got = 0;
  if (answer.ok) got = answer.value < count ? static_cast<uint16_t>(answer.value) : count;
  if (got < count) {
    Beep();
    dataEnd_ = static_cast<uint16_t>(at + got);
  }
}

void ViewerFile::CopyHalf(uint16_t from, uint16_t to) {
  __builtin_memcpy(text_ + to, text_ + from, kHalf);  // the halves never overlap
}

void ViewerFile::Rewind() {
  if (origin_ != 0) {
    origin_ = 0;
    BlockRead(0, 0, kBufferSize);
  }
  top_ = 0;
}

int16_t ViewerFile::ForwardStep(uint16_t& p) {
  if (origin_ == kNothingLoaded) return kNoByte;
  for (;;) {
    if (dataEnd_ != kNoDataEnd && p >= dataEnd_) return kNoByte;
    if (p < kBufferSize) return text_[p++];
    // Forward slide: keep the upper half, read the 5120 bytes after it. The
    // top of page is a file offset and needs no adjusting.
    CopyHalf(kHalf, 0);
    p = kHalf;
    BlockRead(origin_ + kBufferSize, kHalf, kHalf);
    origin_ += kHalf;
  }
}

int16_t ViewerFile::BackwardStep(uint16_t& p) {
  if (origin_ == kNothingLoaded) return kNoByte;
  if (p > kBufferSize) p = kBufferSize;
  if (p > 0) return text_[--p];
  if (origin_ == 0) {
    Beep();
    return kNoByte;
  }
  // Backward slide: keep the lower half, read the 5120 bytes before it.
  CopyHalf(0, kHalf);
  origin_ -= kHalf;
  BlockRead(origin_, 0, kHalf);
  p = kHalf - 1;
  return text_[p];
}

namespace {
// Machine words of bytes, eight on a 64-bit PC.
using Word = unsigned long;
constexpr Word kOnes = ~Word{0} / 0xFF;  // 01h in every byte
constexpr Word kHighs = kOnes * 0x80;

// A word of bytes from here on, in whatever byte order: only whether one of
// them matches is asked.
Word Load(const uint8_t* bytes) {
  Word w;
  __builtin_memcpy(&w, bytes, sizeof w);
  return w;
}

// Whether one of the word's bytes is zero.
bool HasZeroByte(Word w) { return ((w - kOnes) & ~w & kHighs) != 0; }

// How many of these bytes come before the first a or b (count if none), a
// machine word at a time where it can.
uint16_t Until(const uint8_t* bytes, uint16_t count, uint8_t a, uint8_t b) {
  const Word as = kOnes * a, bs = kOnes * b;
  uint16_t i = 0;
  while (count - i >= static_cast<int>(sizeof(Word))) {
    const Word w = Load(bytes + i);
    if (HasZeroByte(w ^ as) || HasZeroByte(w ^ bs)) break;
    i = static_cast<uint16_t>(i + sizeof(Word));
  }
  while (i < count && bytes[i] != a && bytes[i] != b) ++i;
  return i;
}
}  // namespace

int16_t ViewerFile::ForwardTo(uint16_t& p, uint8_t a, uint8_t b) {
  for (;;) {
    uint16_t count = 0;
    const uint8_t* bytes = Run(p, count);
    const uint16_t i = Until(bytes, count, a, b);
    if (i < count) {
      p = static_cast<uint16_t>(p + i + 1);
      return bytes[i];
    }
    p = static_cast<uint16_t>(p + count);
    // At the end of the data or of the buffer: one step ends the text or
    // slides (after the slides to the end, if made at once, it ends it).
    SlideToTheEnd(p, a, b);
    const int16_t next = ForwardStep(p);
    if (next == kNoByte || next == a || next == b) return next;
  }
}

bool ViewerFile::NoLineEndFrom(uint32_t start) {
  if (tail_.failed) return false;
  if (!tail_.known || (!tail_.stop && start < tail_.from)) {
    // The lower half is scratch: the next slide replaces it.
    const FileFind f = pc_.FindLastOf(handle_, start, tail_.known ? tail_.from : 0xFFFFFFFF,
                                      kLineFeed, kCarriageReturn, text_, kHalf);
    if (!f.ok) {
      tail_.failed = true;
      return false;
    }
    if (!tail_.known) tail_.length = f.length;
    tail_.known = true;
    tail_.stop = f.found;
    tail_.from = f.found ? f.at + 1 : start;
  }
  return start >= tail_.from;
}

bool ViewerFile::SlideToTheEnd(uint16_t& p, uint8_t a, uint8_t b) {
  const auto lineEnd = [](uint8_t c) { return c == kLineFeed || c == kCarriageReturn; };
  if (!repeatShortcut_ || !open_ || origin_ == kNothingLoaded || dataEnd_ != kNoDataEnd ||
      p < kBufferSize || !lineEnd(a) || !lineEnd(b))
    return false;
  const uint32_t start = origin_ + kBufferSize;
  if (!NoLineEndFrom(start)) return false;
  // The block in which the file ends: the slide that reads it gets a short
  // read. From two slides away on, the slides before it only pass over
  // their blocks.
  const uint32_t last = tail_.length - tail_.length % kHalf;
  if (last < start + kHalf) return false;
  origin_ = last - kHalf;
  BlockRead(origin_, 0, kHalf);
  if (dataEnd_ == kNoDataEnd) BlockRead(last, kHalf, kHalf);  // short: the beep, and the data end
  p = Limit();
  return true;
}

int16_t ViewerFile::BackToLineFeed(uint16_t& p) {
  if (origin_ == kNothingLoaded) return kNoByte;
  if (p > kBufferSize) p = kBufferSize;
  for (;;) {
    while (p > 0)
      if (text_[--p] == kLineFeed) return kLineFeed;
    // At index 0: one step beeps at the beginning of the file or slides.
    const int16_t next = BackwardStep(p);
    if (next == kNoByte || next == kLineFeed) return next;
  }
}

int16_t ViewerFile::BackToTopLine(uint16_t& p) {
  if (repeatShortcut_ && origin_ != kNothingLoaded && top_ <= origin_) {
    // The scan back passes over the line without a stop: its slides end
    // where the buffer first holds the byte before the line (or at the
    // file's start), the last two of them having read the blocks there.
    const uint32_t before = top_ == 0 ? 0 : top_ - 1;
    const uint32_t to = before - before % kHalf;
    if (origin_ - to >= 2u * kHalf) {
      origin_ = to;
      BlockRead(to + kHalf, kHalf, kHalf);
      BlockRead(to, 0, kHalf);
      p = static_cast<uint16_t>(top_ - to);  // the scan goes on from the line's start
    }
  }
  return BackToLineFeed(p);
}

ViewerFile::Skip ViewerFile::SkipToEnd() {
  repeat_.known = false;  // it may read into the buffer
  if (!open_ || origin_ == kNothingLoaded || dataEnd_ != kNoDataEnd) return Skip::Declined;
  // The block read to look at goes into the lower half, which must hold
  // nothing that the moves from the top of page still read.
  if (top_ < origin_ || top_ - origin_ < kHalf || top_ - origin_ > kBufferSize) return Skip::NotYet;
  const DosAnswer length = pc_.Seek(handle_, 0, SeekFrom::End);
  if (!length.ok) return Skip::Declined;
  // The block in which the file ends: the slide that reads it gets a short
  // read. Worth it, and exact, from three slides away on.
  const uint32_t last = length.value - length.value % kHalf;
  if (origin_ > last || last - origin_ < kBufferSize + 2u * kHalf) return Skip::Declined;

  const uint32_t before = last - kHalf;
  const DosAnswer sought = pc_.Seek(handle_, before, SeekFrom::Start);
  const DosAnswer got = sought.ok ? pc_.Read(handle_, text_, kHalf) : DosAnswer{false, 0};
  if (!got.ok || got.value != kHalf) return Skip::Declined;
  uint16_t feed = 0;
  while (feed < kHalf && text_[feed] != kLineFeed) ++feed;
  if (feed == kHalf) return Skip::Declined;

  origin_ = before;
  top_ = before + feed + 1;
  BlockRead(last, kHalf, kHalf);  // short: the beep, and the data end
  return Skip::Done;
}

uint16_t ViewerFile::PageStart() {
  if (origin_ == kNothingLoaded) return 0;
  if (top_ >= origin_ && top_ - origin_ <= Limit()) return static_cast<uint16_t>(top_ - origin_);

  // Only a page longer than half the buffer gets here: its drawing slid the
  // buffer past the top of page. Read back the two blocks from the one that
  // holds it; both lie before data already read, so both come whole.
  origin_ = top_ - top_ % kHalf;
  BlockRead(origin_, 0, kHalf);
  if (dataEnd_ == kNoDataEnd) BlockRead(origin_ + kHalf, kHalf, kHalf);
  // Should a read fail on the way back, the text ends where the data does.
  if (top_ - origin_ > Limit()) top_ = origin_ + Limit();
  return static_cast<uint16_t>(top_ - origin_);
}

bool ViewerFile::LineUp() {
  repeat_.known = false;
  uint16_t p = PageStart();
  // Over the line feed that ends the line above; at offset 0 nothing moves.
  if (BackwardStep(p) == kNoByte) return true;
  if (BackToLineFeed(p) == kNoByte) {
    SetTop(p);  // offset 0
    return true;
  }
  ++p;  // back over that line feed, which the buffer still holds
  SetTop(p);
  return false;
}

bool ViewerFile::LineDown() {
  uint16_t p = PageStart();
  const int16_t first = ForwardStep(p);
  if (first == kNoByte) return false;  // already at the end of the text
  if (first != kLineFeed && ForwardTo(p, kLineFeed, kLineFeed) == kNoByte) {
    // The text ended inside this line: back to its start, where the top of
    // page already stands.
    if (BackToTopLine(p) == kNoByte) {
      SetTop(p);  // offset 0
      return true;
    }
    ++p;
  }
  SetTop(p);
  return false;
}

void ViewerFile::LinesDown(uint8_t n) {
  // Nothing has moved or been read since a move was found to change
  // nothing but sound: every move now would be that move again.
  if (repeatShortcut_ && repeat_.known && repeat_.top == top_ && repeat_.origin == origin_ &&
      repeat_.dataEnd == dataEnd_) {
    for (; n > 0; --n)
      for (uint16_t b = 0; b < repeat_.beeps; ++b) Beep();
    return;
  }
  for (; n > 0; --n) {
    const uint32_t top = top_, origin = origin_;
    const uint16_t dataEnd = dataEnd_, beeps = beeps_;
    if (LineDown()) return;
    // A move that leaves the top of page, the buffer and its data end as it
    // found them (on the last line: the scan to the end of the text and back
    // to the line's start) would be made again exactly by each move left,
    // the same reads and the same beeps: only the beeps are made.
    if (repeatShortcut_ && top_ == top && origin_ == origin && dataEnd_ == dataEnd) {
      const uint16_t each = static_cast<uint16_t>(beeps_ - beeps);
      repeat_ = {true, top_, origin_, dataEnd_, each};  // kept for the next page down
      for (--n; n > 0; --n)
        for (uint16_t b = 0; b < each; ++b) Beep();
      return;
    }
  }
}

void ViewerFile::LinesUp(uint8_t n) {
  for (; n > 0; --n)
    if (LineUp()) return;
}

void ViewerFile::Beep() {
  ++beeps_;
  pc_.Out(kTimerControlPort, kTimer2SquareWave);
  pc_.Out(kTimer2Port, static_cast<uint8_t>(kBeepCounter & 0xFF));
  pc_.Out(kTimer2Port, static_cast<uint8_t>(kBeepCounter >> 8));
  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) | kSpeakerBits));
  pc_.Spin(kBeepIterations);
  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) & ~kSpeakerBits));
}

}  // namespace fn
