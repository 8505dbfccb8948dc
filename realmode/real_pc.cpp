// SPDX-License-Identifier: MIT
#include "realmode/real_pc.h"

namespace fn::dos {

uint16_t fn_psp_segment = 0;

namespace {

// The registers a BIOS or DOS request takes and gives back.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool carry = false;
};

// INT n with these registers. BP is kept across the call, as some BIOSes
// change it; DS and ES are the program's data segment throughout.
template <uint8_t N>
Regs Interrupt(Regs r) {
  uint8_t carry;
  asm volatile(
      "pushl %%ebp\n\t"
      "int %[n]\n\t"
      "popl %%ebp\n\t"
      "setc %[carry]"
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), [carry] "=m"(carry)
      : [n] "i"(N)
      : "memory", "cc", "esi", "edi");
  r.carry = carry != 0;
  return r;
}

// An offset in the program's data segment, where DS:DX requests point.
uint16_t Near(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t Low(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

DosAnswer Answer(const Regs& r) { return DosAnswer{!r.carry, r.ax}; }

Regs Dos(uint8_t function, Regs r = {}) {
  r.ax = Word(function, Low(r.ax));
  return Interrupt<0x21>(r);
}

constexpr uint16_t kMouseVector = 0x33 * 4;  // 0000:00CC, INT 33h's far pointer

// Memory anywhere in the first MiB, through FS, which the compiler leaves alone.
uint8_t Peek(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

void Poke(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
               : "memory");
}

uint16_t ReadWord(uint16_t segment, uint16_t offset) {
  return static_cast<uint16_t>(Peek(segment, offset) |
                               Peek(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  Poke(segment, offset, Low(value));
  Poke(segment, static_cast<uint16_t>(offset + 1), High(value));
}

}  // namespace

uint8_t RealPc::ReadByte(uint16_t segment, uint16_t offset) { return Peek(segment, offset); }

void RealPc::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  Poke(segment, offset, value);
}

// String moves with 16-bit addressing, so SI and DI wrap within their
// segment as the byte form does. FS holds the far segment; ES is set only
// around the move, since the compiler takes it to equal DS.
void RealPc::ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) {
  uint32_t si = offset, di = Near(bytes), cx = count;
  asm volatile("movw %w3, %%fs\n\tcld\n\trep movsb %%fs:(%%si), %%es:(%%di)"
               : "+S"(si), "+D"(di), "+c"(cx)
               : "r"(segment)
               : "memory");
}

void RealPc::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) {
  uint32_t si = Near(bytes), di = offset, cx = count;
  asm volatile("pushw %%es\n\tmovw %w3, %%es\n\tcld\n\trep movsb (%%si), %%es:(%%di)\n\tpopw %%es"
               : "+S"(si), "+D"(di), "+c"(cx)
               : "r"(segment)
               : "memory");
}

// REP MOVSB within one segment, forwards or (from the last byte) backwards.
static void Movs(uint16_t segment, uint16_t to, uint16_t from, uint16_t count, bool back) {
  uint32_t si = from, di = to, cx = count;
  if (back) asm volatile("std");
  asm volatile(
      "pushw %%es\n\tmovw %w3, %%es\n\tmovw %w3, %%fs\n\t"
      "rep movsb %%fs:(%%si), %%es:(%%di)\n\tpopw %%es\n\tcld"
      : "+S"(si), "+D"(di), "+c"(cx)
      : "r"(segment)
      : "memory");
}

void RealPc::MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) {
  if (to == from || count == 0) return;
  // Backwards when the destination lies ahead inside the source.
  if (static_cast<uint16_t>(to - from) < count)
    Movs(segment, static_cast<uint16_t>(to + count - 1), static_cast<uint16_t>(from + count - 1),
         count, true);
  else
    Movs(segment, to, from, count, false);
}

void RealPc::ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                            uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    characters[i] = Peek(segment, static_cast<uint16_t>(offset + 2 * i));
}

void RealPc::FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) {
  if (count == 0) return;
  // The first word, then a forward move two bytes behind itself repeats it;
  // byte moves wrap at the segment's end as the byte form does.
  Poke(segment, offset, Low(word));
  Poke(segment, static_cast<uint16_t>(offset + 1), High(word));
  Movs(segment, static_cast<uint16_t>(offset + 2), offset, static_cast<uint16_t>(2 * (count - 1)),
       false);
}

void RealPc::SetVideoMode(uint8_t mode) {
  Regs r;
  r.ax = mode;
  Interrupt<0x10>(r);
}

CursorInfo RealPc::ReadCursor(uint8_t page) {
  Regs r;
  r.ax = 0x0300;
  r.bx = Word(page, 0);
  r = Interrupt<0x10>(r);
  return CursorInfo{High(r.dx), Low(r.dx), High(r.cx), Low(r.cx)};
}

namespace {
// INT 10h 06h (up) or 07h (down) over the window from (top, left) to
// (bottom, right).
void Scroll(uint8_t function, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
            uint8_t bottom, uint8_t right) {
  Regs r;
  r.ax = Word(function, lines);
  r.bx = Word(attribute, 0);
  r.cx = Word(top, left);
  r.dx = Word(bottom, right);
  Interrupt<0x10>(r);
}
}  // namespace

void RealPc::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right) {
  Scroll(0x06, lines, attribute, top, left, bottom, right);
}

void RealPc::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) {
  Scroll(0x07, lines, attribute, top, left, bottom, right);
}

uint8_t RealPc::GetVideoMode() {
  Regs r;
  r.ax = 0x0F00;
  return Low(Interrupt<0x10>(r).ax);
}

bool RealPc::AddKeys(const Key* keys, int count) {
  // The keys read so far make room.
  const int waiting = keyCount_ - nextKey_;
  for (int i = 0; i < waiting; ++i) keys_[i] = keys_[nextKey_ + i];
  nextKey_ = 0;
  keyCount_ = waiting;
  if (count > kMaxKeys - waiting) return false;
  for (int i = 0; i < count; ++i) keys_[keyCount_++] = keys[i];
  return true;
}

void RealPc::SetCursor(uint8_t row, uint8_t column) {
  Regs r;
  r.ax = 0x0200;
  r.dx = Word(row, column);
  Interrupt<0x10>(r);
}

void RealPc::Feed() {
  const uint16_t head = ReadWord(kBiosDataSegment, kBiosKeyBufferHead);
  uint16_t tail = ReadWord(kBiosDataSegment, kBiosKeyBufferTail);
  if (head != tail) return;  // a key is waiting already
  if (nextKey_ >= keyCount_) {
    if (onNoKeys != nullptr) onNoKeys();
    Exit(3);
  }
  const Key& k = keys_[nextKey_++];
  uint16_t start = ReadWord(kBiosDataSegment, kBiosKeyBufferStartPtr);
  uint16_t end = ReadWord(kBiosDataSegment, kBiosKeyBufferEndPtr);
  if (start == 0 || end <= start) {
    start = kBiosKeyBuffer;
    end = kBiosKeyBufferEnd;
  }
  const uint8_t flags = ReadByte(kBiosDataSegment, kBiosKeyFlags);
  WriteByte(kBiosDataSegment, kBiosKeyFlags,
            static_cast<uint8_t>((flags & ~kShiftKeys) | (k.shift ? kLeftShift : 0)));
  WriteWord(kBiosDataSegment, tail, Word(k.scan, k.ascii));
  tail = static_cast<uint16_t>(tail + 2);
  if (tail >= end) tail = start;
  WriteWord(kBiosDataSegment, kBiosKeyBufferTail, tail);
}

uint16_t RealPc::ReadKey() {
  Feed();
  Regs r;
  r.ax = 0x0000;
  return Interrupt<0x16>(r).ax;
}

uint8_t RealPc::ShiftFlags() {
  Regs r;
  r.ax = 0x0200;
  return Low(Interrupt<0x16>(r).ax);
}

uint8_t RealPc::DosInputNoEcho() {
  if (!scanPending_) Feed();
  const uint8_t c = Low(Dos(0x07).ax);
  scanPending_ = !scanPending_ && c == 0;
  return c;
}

void RealPc::DosDisplayString(const char* text) {
  Regs r;
  r.dx = Near(text);
  Dos(0x09, r);
}

uint16_t RealPc::DosVersion() { return Dos(0x30).ax; }

DosAnswer RealPc::MakeDirectory(const char* path) {
  Regs r;
  r.dx = Near(path);
  return Answer(Dos(0x39, r));
}

DosAnswer RealPc::RemoveDirectory(const char* path) {
  Regs r;
  r.dx = Near(path);
  return Answer(Dos(0x3A, r));
}

DosAnswer RealPc::ChangeDirectory(const char* path) {
  Regs r;
  r.dx = Near(path);
  return Answer(Dos(0x3B, r));
}

DosAnswer RealPc::Open(const char* name, uint8_t access) {
  Regs r;
  r.ax = access;
  r.dx = Near(name);
  return Answer(Dos(0x3D, r));
}

DosAnswer RealPc::Close(uint16_t handle) {
  Regs r;
  r.bx = handle;
  return Answer(Dos(0x3E, r));
}

DosAnswer RealPc::Read(uint16_t handle, void* buffer, uint16_t count) {
  Regs r;
  r.bx = handle;
  r.cx = count;
  r.dx = Near(buffer);
  return Answer(Dos(0x3F, r));
}

DosAnswer RealPc::Seek(uint16_t handle, uint32_t offset, SeekFrom from) {
  Regs r;
  r.ax = static_cast<uint8_t>(from);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset & 0xFFFF);
  r = Dos(0x42, r);
  if (r.carry) return DosAnswer{false, r.ax};
  return DosAnswer{true, static_cast<uint32_t>(r.dx) << 16 | r.ax};
}

DosAnswer RealPc::SetHandleCount(uint16_t count) {
  Regs r;
  r.bx = count;
  r = Dos(0x67, r);
  return r.carry ? DosAnswer{false, r.ax} : DosAnswer{true, 0};
}

uint8_t RealPc::StationNumber() { return Low(Dos(0xDC).ax); }

// Without a driver the vector may be null, and INT 33h would jump to 0:0.
uint16_t RealPc::MouseReset() {
  uint8_t any = 0;
  for (uint16_t i = 0; i < 4; ++i) any |= ReadByte(0x0000, static_cast<uint16_t>(kMouseVector + i));
  if (any == 0) return kMouseReset;
  Regs r;
  r.ax = kMouseReset;
  return Interrupt<0x33>(r).ax;
}

uint8_t RealPc::In(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void RealPc::Out(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

void RealPc::Spin(uint32_t iterations) {
  for (uint32_t i = 0; i < iterations; ++i) asm volatile("");
}

uint16_t RealPc::PushFlags() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
  return flags;
}

void RealPc::PopFlags(uint16_t flags) {
  asm volatile("pushw %0\n\tpopfw" : : "r"(flags) : "cc", "memory");
}

StackPointerTest RealPc::PushPopStackPointer() {
  uint16_t pushed, after;
  asm volatile("pushw %%sp\n\tpopw %0\n\tmovw %%sp, %1" : "=r"(pushed), "=r"(after));
  return StackPointerTest{pushed, after};
}

void WriteHandle(uint16_t handle, const char* bytes, uint16_t count) {
  Regs r;
  r.bx = handle;
  r.cx = count;
  r.dx = Near(bytes);
  Dos(0x40, r);
}

void Exit(uint8_t status) {
  Regs r;
  r.ax = status;
  Dos(0x4C, r);
  for (;;) {
  }
}

// The program segment prefix: at 80h the length of the command tail, from
// 81h its characters, ending in CR.
void CommandTail(char* out, size_t size) {
  if (size == 0) return;
  const uint16_t segment = fn_psp_segment;
  const uint8_t length = Peek(segment, 0x80);
  auto at = [segment](uint16_t i) {
    return static_cast<char>(Peek(segment, static_cast<uint16_t>(0x81 + i)));
  };
  uint16_t i = 0;
  while (i < length && (at(i) == ' ' || at(i) == '\t')) ++i;
  size_t n = 0;
  for (; i < length && i < 127 && n + 1 < size && at(i) != '\r'; ++i) out[n++] = at(i);
  while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t')) --n;
  out[n] = '\0';
}

}  // namespace fn::dos
