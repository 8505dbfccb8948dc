// SPDX-License-Identifier: MIT
#pragma once
// The PC as the routines see it: memory by segment and offset, the BIOS
// video and keyboard services, DOS, the mouse driver, the timer and speaker
// ports, and the processor's flag register. Nothing else reaches the
// machine. Routine code includes only this header of the platform.
#include <stdint.h>

#include "platform/pc.h"

namespace fn {

// The answer of a DOS service: on success the service's value (a handle, a
// byte count, a position); on failure (carry set) DOS's error code.
struct DosAnswer {
  bool ok;
  uint32_t value;
};

// DOS 42h's origin for the new position (AL).
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// The answer of a search of a file's bytes (Platform::FindLastOf).
struct FileFind {
  bool ok;          // false: a seek or read failed, or the platform cannot search now
  bool found;       // whether one of the bytes looked for was there
  uint32_t at;      // found: the byte's file offset
  uint32_t length;  // the file's length, as DOS 42h from the end gives it
};

struct CursorInfo {
  uint8_t row;
  uint8_t column;
  uint8_t start;  // first scan line of the cursor shape, as the BIOS keeps it
  uint8_t end;    // last scan line
};

// PUSH SP; POP AX: the value pushed and the stack pointer after the pop.
struct StackPointerTest {
  uint16_t pushed;
  uint16_t after;
};

class Platform {
 public:
  // Memory, real-mode addressing: linear = segment * 16 + offset, so
  // B800:0000 and B000:8000 are the same byte.
  virtual uint8_t ReadByte(uint16_t segment, uint16_t offset) = 0;
  virtual void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) = 0;
  // Bulk access, for copies of rows and pages. Each acts exactly as the
  // byte form would one byte at a time, the offset wrapping within the
  // segment; these defaults do just that, so every platform works, and a
  // platform with plain memory behind it does better (platform.cpp holds
  // the defaults; the real-mode PC, short of room, overrides them all).
  //
  // count bytes from offset on into bytes (a string move out of memory).
  virtual void ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count);
  // count bytes from offset on, as WriteByte would write them one by one.
  virtual void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count);
  // count bytes from offset from to offset to within one segment; the two
  // may overlap, and the bytes land as they stood before the move (memmove).
  virtual void MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count);
  // A block of rows (a window on the text page): rows rows of width bytes,
  // each stride bytes after the one before. MoveBlock moves the block from
  // offset from to offset to, a row at a time as MoveBytes moves it, in the
  // order that reads every row before it is written over (from the last
  // row back when the block moves to higher offsets); WriteBlock writes it
  // from bytes laid out with the same stride, a row at a time as WriteBytes
  // writes it. These defaults make those row calls; a platform with plain
  // memory behind it does each block in one.
  virtual void MoveBlock(uint16_t segment, uint16_t to, uint16_t from, uint16_t width,
                         uint16_t rows, uint16_t stride) {
    const bool back = static_cast<uint16_t>(to - from) < static_cast<uint32_t>(rows) * stride;
    for (uint16_t i = 0; i < rows; ++i) {
      const auto k = static_cast<uint16_t>((back ? rows - 1 - i : i) * stride);
      MoveBytes(segment, static_cast<uint16_t>(to + k), static_cast<uint16_t>(from + k), width);
    }
  }
  virtual void WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t width,
                          uint16_t rows, uint16_t stride) {
    for (uint16_t i = 0; i < rows; ++i)
      WriteBytes(segment, static_cast<uint16_t>(offset + i * stride), bytes + i * stride, width);
  }
  // The character bytes of count cells from offset on: the bytes at
  // offset, offset + 2, ... (the attribute bytes between are not read).
  virtual void ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                              uint16_t count);
  // count words (low byte first: a cell's character, then its attribute)
  // from offset on, all the same (REP STOSW).
  virtual void FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count);

  // INT 10h
  virtual void SetVideoMode(uint8_t mode) = 0;      // AH=00h
  virtual CursorInfo ReadCursor(uint8_t page) = 0;  // AH=03h
  virtual void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) = 0;  // AH=06h
  virtual void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                          uint8_t bottom, uint8_t right) = 0;  // AH=07h
  virtual uint8_t GetVideoMode() = 0;                          // AH=0Fh, AL

  // INT 16h
  virtual uint16_t ReadKey() = 0;    // AH=00h: waits; scan code << 8 | ASCII
  virtual uint8_t ShiftFlags() = 0;  // AH=02h: bit 0 right Shift, bit 1 left

  // INT 21h
  virtual uint8_t DosInputNoEcho() = 0;                          // 07h: 0, then the scan code
  virtual void DosDisplayString(const char* text) = 0;           // 09h: text ends in '$'
  virtual uint16_t DosVersion() = 0;                             // 30h: major | minor << 8
  virtual DosAnswer MakeDirectory(const char* path) = 0;         // 39h
  virtual DosAnswer RemoveDirectory(const char* path) = 0;       // 3Ah
  virtual DosAnswer ChangeDirectory(const char* path) = 0;       // 3Bh
  virtual DosAnswer Open(const char* name, uint8_t access) = 0;  // 3Dh: handle
  virtual DosAnswer Close(uint16_t handle) = 0;                  // 3Eh
  virtual DosAnswer Read(uint16_t handle, void* buffer, uint16_t count) = 0;  // 3Fh: bytes
  // 42h: the offset (signed for Current and End) from the origin; the
  // answer is the new position, so Seek(h, 0, SeekFrom::End) gives the length.
  virtual DosAnswer Seek(uint16_t handle, uint32_t offset, SeekFrom from) = 0;
  // 42h and 3Fh repeated, from the end back: the last byte that is a or b
  // among the file's bytes from offset from up to offset to (or its end,
  // whichever comes first). The stretches read pass through scratch, size
  // bytes at a time; the file's position is left anywhere. This default
  // makes just those calls, so every platform has it; a platform that
  // reads the file itself does it in larger reads.
  virtual FileFind FindLastOf(uint16_t handle, uint32_t from, uint32_t to, uint8_t a, uint8_t b,
                              uint8_t* scratch, uint16_t size) {
    const DosAnswer end = Seek(handle, 0, SeekFrom::End);
    if (!end.ok || size == 0) return {false, false, 0, 0};
    uint32_t at = to < end.value ? to : end.value;
    while (at > from) {
      const uint16_t n = at - from < size ? static_cast<uint16_t>(at - from) : size;
      at -= n;
      if (!Seek(handle, at, SeekFrom::Start).ok) return {false, false, 0, end.value};
      const DosAnswer got = Read(handle, scratch, n);
      if (!got.ok || got.value != n) return {false, false, 0, end.value};
      for (uint16_t i = n; i-- > 0;)
        if (scratch[i] == a || scratch[i] == b) return {true, true, at + i, end.value};
    }
    return {true, false, 0, end.value};
  }
  virtual DosAnswer SetHandleCount(uint16_t count) = 0;  // 67h
  virtual uint8_t StationNumber() = 0;                   // DCh, AL=00h

  // INT 33h
  virtual uint16_t MouseReset() = 0;  // AX=0021h: FFFFh when a driver answered

  // Ports 42h, 43h, 61h.
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
  // A busy-wait loop of this many empty iterations.
  virtual void Spin(uint32_t iterations) = 0;

  // The processor's flag register and stack.
  virtual uint16_t PushFlags() = 0;           // PUSHF; POP AX
  virtual void PopFlags(uint16_t flags) = 0;  // PUSH AX; POPF
  virtual StackPointerTest PushPopStackPointer() = 0;

  // Heard around every routine call (never called by a routine): a
  // platform that shows the machine elsewhere syncs its view here.
  virtual void RoutineStarted() {}
  virtual void RoutineEnded() {}

 protected:
  ~Platform() = default;
};

}  // namespace fn
