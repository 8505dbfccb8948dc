// SPDX-License-Identifier: MIT
#pragma once
// A modelled PC that aborts on any memory access outside what the running
// routine may touch: its text page, the viewer's window (with the two rows
// past page 0 in the 40-column modes), the BIOS data area bytes the viewer
// reads, mode 4's 16384 bytes for GRAPHICS. FNWINDOW's snapshot lives in
// the routine, so FNWINDOW touches only the page. A mode set clears video
// memory on the BIOS's own account and is not checked.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/routine_facts.h"
#include "model/model_pc.h"

namespace fn::fuzz {

class StrictPc : public ModelPc {
 public:
  explicit StrictPc(ModelSettings settings) : ModelPc(std::move(settings)) { RedirectVideo(true); }

  // The machine a new StrictPc(settings) would be, nothing allowed.
  void Reset(ModelSettings settings) {
    ModelPc::Reset(std::move(settings));
    Forbid();
    checking_ = false;
  }

  // The memory the routine of this name may touch (its row's reach), from
  // the video mode and column count in force now. Until the next call
  // nothing else may be touched.
  void Allow(std::string_view routine, Reach reach);
  // The harness itself: no check.
  void AllowAll() { checking_ = false; }

  // Memory outside video memory (the BIOS data area) as the routines reach
  // it; video memory, the BIOS services' accesses included, comes through
  // VideoRead and VideoWrite.
  uint8_t ReadByte(uint16_t segment, uint16_t offset) override;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) override;
  // A run inside one region the routine may write is checked once and
  // copied at once; any other goes byte by byte, each byte checked.
  void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) override;
  void SetVideoMode(uint8_t mode) override;

 protected:
  uint8_t VideoRead(uint32_t linear) override;
  void VideoWrite(uint32_t linear, uint8_t value) override;

 private:
  struct Region {
    uint32_t first;  // linear addresses, first to end - 1
    uint32_t end;
    bool write;
    bool charactersOnly;  // the scanners read the character bytes alone
  };
  static constexpr uint8_t kRead = 1, kWrite = 2;
  void Forbid();  // nothing allowed
  void Check(uint32_t linear, bool write) const;
  bool Writable(uint32_t first, uint32_t count) const;
  void AllowPage(bool write, bool charactersOnly);

  std::vector<Region> regions_;
  // What each byte of video memory and the BIOS data area allows now, from
  // regions_: a look-up a byte rather than a search of the regions.
  std::vector<uint8_t> allowed_;
  std::string_view routine_;
  bool checking_ = false;
};

}  // namespace fn::fuzz
