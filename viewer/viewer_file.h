// SPDX-License-Identifier: MIT
#pragma once
// The viewer's file side: one text file open for reading, a 10240-byte
// stretch of it in memory that slides by half its size when a reading
// position runs off either end, the top of the displayed page moved by whole
// lines, and the viewer beep. Everything here is static for the whole run.
//
// The top of page is kept as a file offset. A slide therefore never loses
// it; when drawing a long page has slid the buffer past the top of page, the
// two blocks around it are read back before the page is used again.
#include <stdint.h>

#include "platform/platform.h"

namespace fn {

class ViewerFile {
 public:
  static constexpr uint16_t kNameSize = 64;
  static constexpr uint16_t kBufferSize = 10240;
  static constexpr uint16_t kHalf = 5120;
  static constexpr uint32_t kNothingLoaded = 0xFFFFFFFF;
  static constexpr uint16_t kNoDataEnd = 0xFFFF;  // all 10240 bytes are file data
  static constexpr int16_t kNoByte = -1;  // forward: end of text; backward: beginning of file
  static constexpr uint8_t kLineFeed = 0x0A;
  static constexpr uint8_t kCarriageReturn = 0x0D;
  static constexpr uint16_t kBeepCounter = 0x0100;     // timer 2 divisor 256: about 4661 Hz
  static constexpr uint32_t kBeepIterations = 0x7000;  // busy-wait loops the beep lasts

  explicit ViewerFile(Platform& pc) : pc_(pc) {}

  // Copies the name into the name buffer and opens the file read-only. A
  // name of 64 characters or more has no room: false, and nothing is opened
  // or overwritten.
  bool Open(const char* name);
  // Loads the start of the file unless the buffer already holds it; the top
  // of page becomes offset 0.
  void Rewind();
  // The byte at the reading position p, p moved on; kNoByte at the end of text.
  int16_t ForwardStep(uint16_t& p);
  // The byte before p, p moved back; kNoByte (after a beep) at the
  // beginning of the file.
  int16_t BackwardStep(uint16_t& p);
  // Forward steps until one returns a or b: that byte, p just after it; or
  // kNoByte at the end of text. The same slides, reads and beeps as the
  // steps one by one, the buffer scanned at memory speed in between. When
  // a and b are line ends and the file holds neither from the next slide's
  // block to its end, the slides to the end are made at once: only the two
  // blocks they leave in the buffer are read (in their order, the short
  // read's beep included).
  int16_t ForwardTo(uint16_t& p, uint8_t a, uint8_t b);
  // Backward steps until one returns a line feed: that byte, p at it; or
  // kNoByte at the beginning of the file. As the steps one by one.
  int16_t BackToLineFeed(uint16_t& p);
  // The bytes that forward steps from p would give without a slide or the
  // end of text: how many, and where they stand. None at the buffer's end.
  const uint8_t* Run(uint16_t p, uint16_t& count) const {
    const uint16_t limit = Limit();
    count = origin_ == kNothingLoaded || p >= limit ? 0 : static_cast<uint16_t>(limit - p);
    return text_ + (p < kBufferSize ? p : kBufferSize);
  }
  // Move the top of page by one line; true is the stop mark (a backward
  // scan reached the beginning of the file).
  bool LineDown();
  bool LineUp();
  // Up to n line moves, ending early after a stop mark. Line moves that
  // change nothing but sound (on a last line without a line feed) are
  // repeated by their beeps alone, and a move back over such a line reads
  // only the blocks it ends in; off, every move is made and every block
  // read, ForwardTo's slides too (for tests). Such a move, once found, stays known until the
  // buffer or the top of page changes: the next page down is beeps alone.
  void LinesDown(uint8_t n);
  void UseRepeatShortcut(bool on) { repeatShortcut_ = on; }
  void LinesUp(uint8_t n);
  void Close();
  void Beep();

  // For End, between its PgDn moves: the buffer moved to the end of the
  // file as the forward slides of Line down repeated up to the last line
  // would leave it, without the reads of the blocks in between, and the top
  // of page on a line start in it from which those moves lead to the same
  // last line. Only the file's length (DOS 42h from the end) and the two
  // blocks the slides would leave in the buffer are read, in the slides'
  // order, with the short read's beep.
  //
  // NotYet while the top of page lies in the lower half (the block looked
  // at is read there). Declined where it would not be exact: the end in the
  // buffer or at most two slides away, a block that does not read whole, or
  // no line feed in the block before the last (the last line's scans could
  // reach outside the new buffer); what the moves still read is unchanged.
  enum class Skip : uint8_t { NotYet, Done, Declined };
  Skip SkipToEnd();

  // A reading position at the top of page, the blocks around it read back
  // first when the buffer no longer holds it.
  uint16_t PageStart();

  uint32_t TopOfPage() const { return top_; }  // a file offset
  uint32_t Origin() const { return origin_; }
  uint16_t DataEnd() const { return dataEnd_; }
  const char* Name() const { return name_; }

 private:
  void BlockRead(uint32_t offset, uint16_t at, uint16_t count);
  // BackToLineFeed from the end of the text, where no line feed follows
  // the top of page: the blocks its slides would read only to pass over
  // them are not read (unless the shortcuts are off).
  int16_t BackToTopLine(uint16_t& p);
  void CopyHalf(uint16_t from, uint16_t to);
  // Whether the file holds no line end from offset start to its end, found
  // by searching back from the end (once: the answer is kept in tail_).
  bool NoLineEndFrom(uint32_t start);
  // At the buffer's end, start the next slide's block: the slides up to the
  // end of the text made at once where no line end comes before it.
  bool SlideToTheEnd(uint16_t& p, uint8_t a, uint8_t b);
  uint16_t Limit() const { return dataEnd_ == kNoDataEnd ? kBufferSize : dataEnd_; }
  void SetTop(uint16_t p) { top_ = origin_ + p; }

  Platform& pc_;
  char name_[kNameSize] = {};
  uint16_t handle_ = 0;
  bool open_ = false;
  uint8_t text_[kBufferSize] = {};
  uint32_t origin_ = kNothingLoaded;
  uint16_t dataEnd_ = 0;
  uint32_t top_ = 0;
  uint16_t beeps_ = 0;  // beeps so far, counted round
  bool repeatShortcut_ = true;
  // The search back from the file's end: from `from` to `length` the file
  // holds neither a line feed nor a carriage return; when stop is set the
  // byte before `from` is one of them.
  struct Tail {
    bool known = false;
    bool failed = false;  // the search could not be made: not asked again
    bool stop = false;
    uint32_t from = 0;
    uint32_t length = 0;
  } tail_;
  // The last line move found to change nothing but sound, and where it
  // stood: until the buffer or the top of page changes, a page down is
  // that move's beeps again and again.
  struct Repeat {
    bool known = false;
    uint32_t top = 0;
    uint32_t origin = 0;
    uint16_t dataEnd = 0;
    uint16_t beeps = 0;
  } repeat_;
};

}  // namespace fn
