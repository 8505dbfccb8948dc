// SPDX-License-Identifier: MIT
#pragma once
// For tests: keys as the keyboard gives them and the cells of the modelled
// PC's text page, by the PC's facts in platform/pc.h, so that no test
// restates them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model_pc.h"
#include "platform/pc.h"

namespace fn::test {

// An extended key (ASCII 0) by its scan code: Ext(scan::kPgDn).
inline Key Ext(uint8_t scanCode, bool shift = false) { return Key{0, scanCode, shift}; }
inline Key Shifted(uint8_t scanCode) { return Ext(scanCode, true); }
// A key given by its character alone, as typed text comes.
inline Key Char(uint8_t c) { return Key{c, 0, false}; }
inline Key Esc() { return Key{0x1B, scan::kEsc, false}; }
inline Key CtrlC() { return Key{0x03, scan::kC, false}; }

// The byte offset of a cell of the text page: its character, then its attribute.
constexpr size_t CellOffset(int row, int column) {
  return static_cast<size_t>((row * kTextColumns + column) * kCellBytes);
}

// The text page the PC shows, at the segment of its video mode.
inline uint8_t* TextPage(ModelPc& pc) {
  return pc.Memory() + ModelPc::Linear(TextSegmentOf(pc.Mode()), 0);
}
inline std::vector<uint8_t> CopyPage(ModelPc& pc) {
  const uint8_t* page = TextPage(pc);
  return {page, page + kPageBytes};
}

}  // namespace fn::test
