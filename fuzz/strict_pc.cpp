// SPDX-License-Identifier: MIT
#include "fuzz/strict_pc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/pc.h"
#include "viewer/viewer.h"

namespace fn::fuzz {

// Takes the segment from the mode in force now, and only lists the region; Allow marks its bytes
// afterwards.
void StrictPc::AllowPage(bool write, bool charactersOnly) {
  const uint32_t page = LinearAddress(TextSegmentOf(Mode()), 0);
  regions_.push_back({page, page + kPageBytes, write, charactersOnly});
}

// Zeroes just the bytes the listed regions marked, not the whole table, so regions_ must still
// hold them here and is emptied last. The end is reached by pointer because r.end may be one past
// the table.
void StrictPc::Forbid() {
  if (allowed_.empty()) allowed_.resize(kMemorySize);
  for (const Region& r : regions_) std::fill(&allowed_[r.first], &allowed_[0] + r.end, 0);
  regions_.clear();
}

// Keeps a view of the name, not a copy, so its characters must outlive the checking.
void StrictPc::Allow(std::string_view routine, Reach reach) {
  Forbid();
  routine_ = routine;
  checking_ = true;
  switch (reach) {
    case Reach::Nothing:
      break;
    case Reach::PageCharacters:
      AllowPage(false, true);
      break;
    case Reach::Page:
      AllowPage(true, false);
      break;
    case Reach::Cga: {
      const uint32_t cga = LinearAddress(kColourSegment, 0);
      regions_.push_back({cga, cga + kCgaBytes, true, false});
      break;
    }
    case Reach::Viewer: {
      const uint32_t mode = LinearAddress(kBiosDataSegment, kBiosVideoMode);
      const uint32_t columns = LinearAddress(kBiosDataSegment, kBiosColumns);
      regions_.push_back({mode, mode + 1, false, false});
      regions_.push_back({columns, columns + 1, false, false});
      const uint32_t window = LinearAddress(TextSegmentOf(Mode()), Viewer::kWindowOrigin);
      regions_.push_back(
          {window, window + static_cast<uint32_t>(Columns()) * Viewer::kPageHeight * kCellBytes,
           true, false});
      break;
    }
  }
  for (const Region& r : regions_) {
    // A cell's character byte comes first, so a step of 2 from the page's start leaves the
    // attribute bytes between unmarked, and touching one aborts.
    const uint32_t step = r.charactersOnly ? 2 : 1;
    for (uint32_t at = r.first; at < r.end; at += step)
      allowed_[at] |= static_cast<uint8_t>(kRead | (r.write ? kWrite : 0));
  }
}

void StrictPc::Check(uint32_t at, bool write) const {
  if (!checking_ || (allowed_[at] & (write ? kWrite : kRead)) != 0) return;
  std::fprintf(stderr, "strict PC: %.*s %s linear %05X, outside its memory\n",
               static_cast<int>(routine_.size()), routine_.data(), write ? "wrote" : "read", at);
  std::abort();
}

uint8_t StrictPc::ReadByte(uint16_t segment, uint16_t offset) {
  const uint32_t at = LinearAddress(segment, offset);
  // Video addresses are left to VideoRead, which makes the same check.
  if (!IsVideo(at)) Check(at, false);
  return ModelPc::ReadByte(segment, offset);
}

void StrictPc::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t at = LinearAddress(segment, offset);
  if (!IsVideo(at)) Check(at, true);
  ModelPc::WriteByte(segment, offset, value);
}

// The run must fit whole in one region. Character-only regions never count, as a run covers
// attribute bytes too.
bool StrictPc::Writable(uint32_t first, uint32_t count) const {
  if (!checking_) return true;
  for (const Region& r : regions_)
    if (r.write && !r.charactersOnly && first >= r.first && first + count <= r.end) return true;
  return false;
}

void StrictPc::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) {
  // A run past the segment's end is not one linear stretch: offset FFF0h with count 20h gives
  // 10010h and goes byte by byte.
  if (offset + count <= 0x10000u && Writable(LinearAddress(segment, offset), count)) {
    RedirectVideo(false);
    ModelPc::WriteBytes(segment, offset, bytes, count);
    // Without this, later video accesses would bypass Check.
    RedirectVideo(true);
    return;
  }
  ModelPc::WriteBytes(segment, offset, bytes, count);
}

uint8_t StrictPc::VideoRead(uint32_t linear) {
  Check(linear, false);
  return ModelPc::VideoRead(linear);
}

void StrictPc::VideoWrite(uint32_t linear, uint8_t value) {
  Check(linear, true);
  ModelPc::VideoWrite(linear, value);
}

// What Allow marked stays as it was for the earlier mode until Allow is called again.
void StrictPc::SetVideoMode(uint8_t mode) {
  // The mode set is not checked, so its clearing of video memory need not
  // come through VideoWrite a byte at a time.
  RedirectVideo(false);
  ModelPc::SetVideoMode(mode);
  RedirectVideo(true);
}

}  // namespace fn::fuzz
