// SPDX-License-Identifier: MIT
#include "platform/platform.h"

namespace fn {

// Bulk memory access built from ReadByte and WriteByte, one byte at a time, with every offset cast
// back to 16 bits so that it wraps from FFFFh to 0 within the segment.
void Platform::ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    bytes[i] = ReadByte(segment, static_cast<uint16_t>(offset + i));
}

void Platform::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    WriteByte(segment, static_cast<uint16_t>(offset + i), bytes[i]);
}

void Platform::MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) {
  if (to == from || count == 0) return;
  // The 16-bit difference wraps for a move downwards: to 0 from 160 gives 65376, so 3840 bytes go
  // forwards. To 160 from 0 gives 160, less than 3840: going forwards would overwrite source bytes
  // before they are read.
  if (static_cast<uint16_t>(to - from) >= count) {  // the source is not overtaken: forwards
    for (uint16_t i = 0; i < count; ++i)
      WriteByte(segment, static_cast<uint16_t>(to + i),
                ReadByte(segment, static_cast<uint16_t>(from + i)));
  } else {
    // The test compares before it decrements, so the body sees count - 1 down to 0.
    for (uint16_t i = count; i-- > 0;)
      WriteByte(segment, static_cast<uint16_t>(to + i),
                ReadByte(segment, static_cast<uint16_t>(from + i)));
  }
}

void Platform::ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                              uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    characters[i] = ReadByte(segment, static_cast<uint16_t>(offset + 2 * i));
}

void Platform::FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const auto at = static_cast<uint16_t>(offset + 2 * i);
    WriteByte(segment, at, static_cast<uint8_t>(word));
    // Wraps on its own: a word at FFFFh puts its high byte at 0.
    WriteByte(segment, static_cast<uint16_t>(at + 1), static_cast<uint8_t>(word >> 8));
  }
}

}  // namespace fn
