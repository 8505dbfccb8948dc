// SPDX-License-Identifier: MIT
#pragma once
// The PC itself, for FNRUN.COM in real mode under DOS: the BIOS, DOS and
// mouse services through their interrupts, video memory and the BIOS data
// area through a segment register, the ports through IN and OUT, and the
// processor's own flag register.
//
// Keys for the routines come from a statement file, not from the keyboard:
// each time a routine is about to wait for a key, the next key is put into
// the BIOS keyboard buffer, with the BIOS Shift flags set for a key typed
// with Shift, and the routine's own BIOS or DOS request then reads it.
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

namespace fn::dos {

// Implements platform/platform.h whole; it cannot build on ModelPc, whose
// memory and records live on the heap, so it declares each service itself.
class RealPc final : public Platform {
 public:
  static constexpr int kMaxKeys = 128;

  // Adds keys to those typed from now on. Beyond kMaxKeys waiting they are
  // refused (false).
  bool AddKeys(const Key* keys, int count);
  // INT 10h 02h: the cursor of page 0.
  void SetCursor(uint8_t row, uint8_t column);
  // Called when a routine waits for a key and none is left: it never
  // returns (the program ends with its own status).
  void (*onNoKeys)() = nullptr;

  uint8_t ReadByte(uint16_t segment, uint16_t offset) override;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) override;
  void ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) override;
  void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) override;
  void MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) override;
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
  DosAnswer SetHandleCount(uint16_t count) override;
  uint8_t StationNumber() override;
  uint16_t MouseReset() override;
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void Spin(uint32_t iterations) override;
  uint16_t PushFlags() override;
  void PopFlags(uint16_t flags) override;
  StackPointerTest PushPopStackPointer() override;

 private:
  // Puts the next key into the BIOS buffer unless one waits there already.
  void Feed();

  Key keys_[kMaxKeys];
  int keyCount_ = 0;
  int nextKey_ = 0;
  bool scanPending_ = false;  // DOS 07h gave 0: its next call gives the scan code
};

// The program segment prefix's segment, which start.S keeps here.
extern "C" uint16_t fn_psp_segment;

// DOS services the runner itself uses.
// Writes bytes to a DOS handle (1 standard output, 2 standard error).
void WriteHandle(uint16_t handle, const char* bytes, uint16_t count);
// Ends the program with this exit status (DOS 4Ch).
[[noreturn]] void Exit(uint8_t status);
// The command tail DOS left in the program segment prefix, without its
// leading blanks, NUL-terminated in `out` (at most 127 characters).
void CommandTail(char* out, size_t size);

}  // namespace fn::dos
