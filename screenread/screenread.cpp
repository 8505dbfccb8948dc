// SPDX-License-Identifier: MIT
#include "screenread/screenread.h"

namespace fn {

namespace {

constexpr uint8_t kColon = ':';
constexpr uint8_t kFirstStopCode = 0x7F;  // line- and box-drawing characters lie above

// The characters of a numeric field (digits, point, blank, comma, signs),
// as a table each byte looks itself up in: one load a cell where a chain of
// comparisons would branch.
struct CharacterClass {
  bool numeric[256];
};
constexpr CharacterClass NumericFieldClass() {
  CharacterClass k{};
  for (int c = '0'; c <= '9'; ++c) k.numeric[c] = true;
  for (const char c : ".,-+ ") k.numeric[static_cast<uint8_t>(c)] = true;
  k.numeric[0] = false;  // the string's terminator
  return k;
}
constexpr CharacterClass kNumericField = NumericFieldClass();

bool IsNumericField(uint8_t c) { return kNumericField.numeric[c]; }

bool IsDefGetStop(uint8_t c) { return c == kColon || c >= kFirstStopCode; }

}  // namespace

uint16_t ScreenFields::PageSegment() { return TextSegmentOf(pc_.GetVideoMode()); }

int ScreenFields::CellOf(uint16_t row, uint16_t column) {
  return (row & 0xFF) * kColumns + (column & 0xFF);
}

uint8_t ScreenFields::CharOf(uint16_t segment, int cell) {
  if (!InPage(cell)) return 0;
  return pc_.ReadByte(segment, static_cast<uint16_t>(cell * 2));
}

void ScreenFields::FNIL(RunTime& rt) {
  const uint16_t row = rt.ParamInt(1);
  const uint16_t column = rt.ParamInt(2);
  const uint16_t page = PageSegment();
  uint16_t count = 0;
  // The scan ends at the first cell that is no numeric-field character, or
  // at the page's first cell: nothing before the page is read. The cells
  // are read a stretch at a time, from the stretch's right end leftwards,
  // each stretch twice the one before: a short field costs a short read, a
  // long scan few reads.
  uint8_t stretch[kScanStretch];
  int end = CellOf(row, column);  // one past the next cell to read
  if (end > kCells) end = 0;      // the cell left of it lies past the page: it stops there
  int size = kFirstStretch;
  while (end > 0) {
    const int first = end > size ? end - size : 0;
    size = size > kScanStretch / 2 ? kScanStretch : size * 2;
    const uint16_t cells = static_cast<uint16_t>(end - first);
    pc_.ReadCharacters(page, static_cast<uint16_t>(first * 2), stretch, cells);
    int i = cells;
    while (i > 0 && IsNumericField(stretch[i - 1])) --i;
    count = static_cast<uint16_t>(count + cells - i);
    if (i > 0) break;
    end = first;
  }
  rt.ReturnInt(count);
}

void ScreenFields::FNDEFGET(RunTime& rt) {
  const uint16_t row = rt.ParamInt(1);
  const uint16_t column = rt.ParamInt(2);
  for (int i = 0; i < kDefGetWidth; ++i) defget_[i] = ' ';
  defget_[kDefGetWidth] = '\0';
  const uint16_t page = PageSegment();
  int cell = CellOf(row, column) - 1;
  for (int place = kDefGetWidth - 1; place >= 0 && InPage(cell); --place, --cell) {
    const uint8_t c = CharOf(page, cell);
    if (IsDefGetStop(c)) break;
    defget_[place] = static_cast<char>(c);
  }
  rt.ReturnString(defget_);
}

void ScreenFields::FNCURCHR(RunTime& rt) {
  const uint16_t row = rt.ParamInt(1);
  const uint16_t column = rt.ParamInt(2);
  curchr_[0] = static_cast<char>(CharOf(PageSegment(), CellOf(row, column)));
  curchr_[1] = '\0';
  rt.ReturnString(curchr_);
}

void ScreenFields::FNCSCAN1(RunTime& rt) { rt.ReturnInt(pc_.ReadCursor(0).start); }

void ScreenFields::FNCSCAN2(RunTime& rt) { rt.ReturnInt(pc_.ReadCursor(0).end); }

}  // namespace fn
