#pragma once
// A modelled PC that aborts on any memory access outside what the running
// routine may touch: its text page, the viewer's window (with the two rows
// past page 0 in the 40-column modes), the BIOS data area bytes the viewer
// reads, mode 4's 16384 bytes for GRAPHICS. FNWINDOW's snapshot lives in
// the routine, so FNWINDOW touches only the page. A mode set clears video
// memory on the BIOS's own account and is not checked.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/model_pc.h"

namespace fn::fuzz {

class StrictPc : public ModelPc {
 public:
  using ModelPc::ModelPc;

  // The memory the routine of this name may touch, from the video mode and
  // column count in force now. Until the next call nothing may be touched.
  void Allow(std::string_view routine);
  // The harness itself: no check.
  void AllowAll() { checking_ = false; }

  uint8_t ReadByte(uint16_t segment, uint16_t offset) override;
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) override;
  void SetVideoMode(uint8_t mode) override;

 private:
  struct Region {
    uint32_t first;  // linear addresses, first to end - 1
    uint32_t end;
    bool write;
    bool charactersOnly;  // the scanners read the character bytes alone
  };
  void Check(uint16_t segment, uint16_t offset, bool write) const;
  void AllowPage(bool write, bool charactersOnly);

  std::vector<Region> regions_;
  std::string_view routine_;
  bool checking_ = false;
};

}  // namespace fn::fuzz
