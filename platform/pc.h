// SPDX-License-Identifier: MIT
#pragma once
// The facts of the IBM PC that every layer shares: the text page and where
// it lies for a video mode, the BIOS data area, the timer and speaker ports,
// the mouse driver's answers, the processor classes, what an attribute byte
// means, and a key as the keyboard delivers it. Each fact is named here
// once. Freestanding: it compiles for real mode as it does for the host.
#include <stdint.h>

namespace fn {

// --- The text page ---
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellBytes = 2;                         // character, then attribute
constexpr int kRowBytes = kTextColumns * kCellBytes;  // 160
constexpr int kPageCells = kTextColumns * kTextRows;  // 2000
constexpr int kPageBytes = kPageCells * kCellBytes;   // 4000

// --- Video memory ---
constexpr uint16_t kMonoSegment = 0xB000;    // mode 7
constexpr uint16_t kColourSegment = 0xB800;  // every other mode; also B000:8000
constexpr uint8_t kMonoMode = 7;
constexpr uint16_t kCgaBytes = 0x4000;    // modes 4 to 6: 16384 bytes from B800:0000
constexpr uint16_t kCgaOddBank = 0x2000;  // odd scan lines of the CGA graphics modes
constexpr int kCgaLineBytes = 80;         // bytes of one scan line in modes 4 to 6

// The segment of the text page in a video mode.
constexpr uint16_t TextSegmentOf(uint8_t mode) {
  return mode == kMonoMode ? kMonoSegment : kColourSegment;
}

// Real-mode addressing: segment * 16 + offset, within the first MiB.
constexpr uint32_t kMemorySize = 1u << 20;
constexpr uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & (kMemorySize - 1);
}

// --- BIOS data area, segment 0040h ---
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kBiosKeyFlags = 0x0017;       // byte: bit 0 right Shift, bit 1 left Shift
constexpr uint16_t kBiosKeyBufferHead = 0x001A;  // word: offset of the next key
constexpr uint16_t kBiosKeyBufferTail = 0x001C;  // word: offset of the next free slot
constexpr uint16_t kBiosKeyBuffer = 0x001E;      // 16 words: ASCII, scan code
constexpr uint16_t kBiosKeyBufferEnd = 0x003E;
constexpr uint16_t kBiosKeyBufferStartPtr = 0x0080;  // word: where an AT BIOS keeps the buffer
constexpr uint16_t kBiosKeyBufferEndPtr = 0x0082;    // word
constexpr uint16_t kBiosVideoMode = 0x0049;          // byte
constexpr uint16_t kBiosColumns = 0x004A;            // word; routines read its low byte
constexpr uint16_t kBiosPageSize = 0x004C;           // word
constexpr uint16_t kBiosPageStart = 0x004E;          // word
constexpr uint16_t kBiosCursorPos = 0x0050;          // 8 pages of (column, row)
constexpr uint16_t kBiosCursorEnd = 0x0060;          // byte: last scan line
constexpr uint16_t kBiosCursorStart = 0x0061;        // byte: first scan line
constexpr uint16_t kBiosActivePage = 0x0062;         // byte

constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kShiftKeys = kRightShift | kLeftShift;

// --- Timer channel 2 and the speaker ---
constexpr uint16_t kTimer2Port = 0x42;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kSystemControlPort = 0x61;
constexpr uint8_t kTimer2SquareWave = 0xB6;  // channel 2, low byte then high byte, mode 3, binary
constexpr uint8_t kSpeakerBits = 0x03;       // port 61h: timer 2 gate and speaker data
constexpr uint32_t kTimerClock = 1193182;    // Hz

// --- The mouse driver (INT 33h) ---
constexpr uint16_t kMouseReset =
    0x0021;  // AX for the software reset; unchanged when no driver answers
constexpr uint16_t kMouseDriverAnswered = 0xFFFF;

// --- The processor classes CPU tells apart ---
enum class CpuClass : uint8_t {
  k8086 = 0,         // bits 12 to 15 of the flags stuck at one
  kPushesNewSp = 1,  // clears bits 12 to 15, pushes the decremented SP
  k80286 = 2,        // real mode: bits 12 to 15 stuck at zero
  k80386 = 3,        // 80386 or later
};
constexpr uint16_t kTopFlagBits = 0xF000;  // flag bits 12 to 15

// --- Attribute bytes ---
// Colour text: the low nibble is the foreground, bits 4 to 6 the background,
// bit 7 blinks (shown as a bright background where nothing blinks).
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t Foreground(uint8_t attribute) { return attribute & 0x0F; }
constexpr uint8_t Background(uint8_t attribute) { return (attribute >> 4) & 0x07; }
constexpr bool Blinks(uint8_t attribute) { return (attribute & kBlinkBit) != 0; }
// The background with the blink bit as its intensity: 0 to 15.
constexpr uint8_t BrightBackground(uint8_t attribute) { return attribute >> 4; }

// The monochrome adapter knows three looks: nothing at all (foreground and
// background 0), reverse (black on the light background 7), and normal
// (light on black), underlined when the foreground is 1. Bit 3 brightens
// the foreground, bit 7 the background.
enum class MonoLook : uint8_t { kBlank, kReverse, kNormal };
constexpr MonoLook MonoLookOf(uint8_t attribute) {
  return (attribute & 0x77) == 0x00   ? MonoLook::kBlank
         : (attribute & 0x77) == 0x70 ? MonoLook::kReverse
                                      : MonoLook::kNormal;
}
constexpr bool MonoUnderline(uint8_t attribute) {
  return MonoLookOf(attribute) == MonoLook::kNormal && (attribute & 0x07) == 0x01;
}
constexpr bool MonoBright(uint8_t attribute) { return (attribute & kBrightBit) != 0; }
constexpr bool MonoBrightBackground(uint8_t attribute) { return (attribute & kBlinkBit) != 0; }

// --- Colours, for every view of the display (pictures, terminals, Harbour) ---
// The sixteen text colours as an RGB monitor shows them, 0xRRGGBB (colour 6
// is brown, not dark yellow).
constexpr uint32_t kPcColourRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The four colours of modes 4 and 5 as text colour numbers, as the BIOS
// leaves them after setting the mode (palette 1, high intensity): black,
// light cyan, light magenta, white; with the colour burst off (mode 5)
// light red stands for magenta.
constexpr uint8_t kMode4Colours[4] = {0, 11, 13, 15};
constexpr uint8_t kMode5Colours[4] = {0, 11, 12, 15};

// Two pixels, one above the other, in one character cell: the upper half
// block in the upper colour on the lower colour, or a blank in the lower
// colour where both are the same.
constexpr uint16_t kUpperHalfBlock = 0x2580;  // Unicode
struct HalfBlockCell {
  uint16_t glyph;  // Unicode
  uint8_t fg, bg;  // text colour numbers
};
constexpr HalfBlockCell HalfBlock(uint8_t upper, uint8_t lower) {
  return upper == lower ? HalfBlockCell{0x20, upper, lower}
                        : HalfBlockCell{kUpperHalfBlock, upper, lower};
}

// --- Keys ---
// One key as the keyboard delivers it. Extended keys have ASCII 0.
struct Key {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool shift = false;
};

// Scan codes of a US keyboard's named keys, as INT 16h gives them in the
// high byte; the extended keys (Home to Del, F1 to F10, the grey and pad
// keys) come with ASCII 0.
namespace scan {
constexpr uint8_t kEsc = 0x01;
constexpr uint8_t kBackspace = 0x0E;
constexpr uint8_t kTab = 0x0F;
constexpr uint8_t kEnter = 0x1C;
constexpr uint8_t kC = 0x2E;  // Ctrl-C's key
constexpr uint8_t kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B;  // F2 to F10 follow in order
constexpr uint8_t kF10 = 0x44;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPgUp = 0x49;
constexpr uint8_t kGreyMinus = 0x4A;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kPad5 = 0x4C;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kGreyPlus = 0x4E;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPgDn = 0x51;
constexpr uint8_t kIns = 0x52;
constexpr uint8_t kDel = 0x53;
}  // namespace scan

}  // namespace fn
