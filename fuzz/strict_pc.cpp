#include "fuzz/strict_pc.h"

#include <cstdio>
#include <cstdlib>

#include "viewer/viewer.h"
#include "window/picture/title_picture.h"

namespace fn::fuzz {

namespace {
constexpr uint32_t kPageBytes = 80 * 25 * 2;
constexpr uint8_t kMonoMode = 7;

uint32_t LinearOf(uint16_t segment, uint16_t offset) { return ModelPc::Linear(segment, offset); }
}  // namespace

void StrictPc::AllowPage(bool write, bool charactersOnly) {
  const uint16_t segment = Mode() == kMonoMode ? kMonoSegment : kColourSegment;
  regions_.push_back({LinearOf(segment, 0), LinearOf(segment, 0) + kPageBytes, write, charactersOnly});
}

void StrictPc::Allow(std::string_view routine) {
  regions_.clear();
  routine_ = routine;
  checking_ = true;
  if (routine == "FNIL" || routine == "FNDEFGET" || routine == "FNCURCHR") {
    AllowPage(false, true);
  } else if (routine == "FNWINDOW" || routine == "FNSCROLL") {
    AllowPage(true, false);
  } else if (routine == "GRAPHICS") {
    regions_.push_back({LinearOf(kColourSegment, 0),
                        LinearOf(kColourSegment, 0) + static_cast<uint32_t>(kTitlePictureSize), true,
                        false});
  } else if (routine == "FNVIEW") {
    const uint32_t mode = LinearOf(kBiosDataSegment, kBiosVideoMode);
    const uint32_t columns = LinearOf(kBiosDataSegment, kBiosColumns);
    regions_.push_back({mode, mode + 1, false, false});
    regions_.push_back({columns, columns + 1, false, false});
    const uint16_t segment = Mode() == kMonoMode ? kMonoSegment : kColourSegment;
    const uint32_t window = LinearOf(segment, Viewer::kWindowOrigin);
    regions_.push_back(
        {window, window + static_cast<uint32_t>(Columns()) * Viewer::kPageHeight * 2, true, false});
  }
}

void StrictPc::Check(uint32_t at, bool write) const {
  if (!checking_) return;
  for (const Region& r : regions_) {
    if (at < r.first || at >= r.end) continue;
    if (write && !r.write) continue;
    if (r.charactersOnly && (at - r.first) % 2 != 0) continue;
    return;
  }
  std::fprintf(stderr, "strict PC: %.*s %s linear %05X, outside its memory\n",
               static_cast<int>(routine_.size()), routine_.data(), write ? "wrote" : "read", at);
  std::abort();
}

uint8_t StrictPc::ReadByte(uint16_t segment, uint16_t offset) {
  const uint32_t at = LinearOf(segment, offset);
  if (!IsVideo(at)) Check(at, false);
  return ModelPc::ReadByte(segment, offset);
}

void StrictPc::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t at = LinearOf(segment, offset);
  if (!IsVideo(at)) Check(at, true);
  ModelPc::WriteByte(segment, offset, value);
}

uint8_t StrictPc::VideoRead(uint32_t linear) {
  Check(linear, false);
  return ModelPc::VideoRead(linear);
}

void StrictPc::VideoWrite(uint32_t linear, uint8_t value) {
  Check(linear, true);
  ModelPc::VideoWrite(linear, value);
}

void StrictPc::SetVideoMode(uint8_t mode) {
  const bool was = checking_;
  checking_ = false;
  ModelPc::SetVideoMode(mode);
  checking_ = was;
}

}  // namespace fn::fuzz
