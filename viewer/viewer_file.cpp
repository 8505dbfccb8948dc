#include "viewer/viewer_file.h"

namespace fn {

bool ViewerFile::Open(const char* name) {
  if (name == nullptr) return false;
  uint16_t length = 0;
  while (length < kNameSize && name[length] != '\0') ++length;
  if (length >= kNameSize) return false;  // no room for it and its NUL
  for (uint16_t i = 0; i <= length; ++i) name_[i] = name[i];

  origin_ = kNothingLoaded;  // the next Rewind always reads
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
  for (uint16_t i = 0; i < kHalf; ++i) text_[to + i] = text_[from + i];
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
  uint16_t p = PageStart();
  // Over the line feed that ends the line above; at offset 0 nothing moves.
  if (BackwardStep(p) == kNoByte) return true;
  for (;;) {
    const int16_t b = BackwardStep(p);
    if (b == kNoByte) {
      SetTop(p);  // offset 0
      return true;
    }
    if (b == kLineFeed) break;
  }
  ++p;  // back over that line feed, which the buffer still holds
  SetTop(p);
  return false;
}

bool ViewerFile::LineDown() {
  uint16_t p = PageStart();
  int16_t b = ForwardStep(p);
  if (b == kNoByte) return false;  // already at the end of the text
  while (b != kLineFeed) {
    b = ForwardStep(p);
    if (b != kNoByte) continue;
    // The text ended inside this line: back to its start, where the top of
    // page already stands.
    for (;;) {
      const int16_t back = BackwardStep(p);
      if (back == kNoByte) {
        SetTop(p);  // offset 0
        return true;
      }
      if (back == kLineFeed) {
        ++p;
        SetTop(p);
        return false;
      }
    }
  }
  SetTop(p);
  return false;
}

void ViewerFile::LinesDown(uint8_t n) {
  for (; n > 0; --n)
    if (LineDown()) return;
}

void ViewerFile::LinesUp(uint8_t n) {
  for (; n > 0; --n)
    if (LineUp()) return;
}

void ViewerFile::Beep() {
  pc_.Out(kTimerControlPort, kTimer2SquareWave);
  pc_.Out(kTimer2Port, static_cast<uint8_t>(kBeepCounter & 0xFF));
  pc_.Out(kTimer2Port, static_cast<uint8_t>(kBeepCounter >> 8));
  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) | kSpeakerBits));
  pc_.Spin(kBeepIterations);
  pc_.Out(kSystemControlPort, static_cast<uint8_t>(pc_.In(kSystemControlPort) & ~kSpeakerBits));
}

}  // namespace fn
