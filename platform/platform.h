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
