// SPDX-License-Identifier: MIT
#include "picture/picture.h"

#include "picture/title_picture.h"

namespace fn {

namespace {
constexpr uint8_t kCgaMode = 0x04;   // 320 x 200, four colours
constexpr uint8_t kTextMode = 0x02;  // 80 x 25 text; mode 2, not 3
}  // namespace

void GRAPHICS(Platform& pc) {
  pc.SetVideoMode(kCgaMode);
  for (size_t k = 0; k < kTitlePictureSize; ++k)
    pc.WriteByte(kColourSegment, static_cast<uint16_t>(k), kTitlePicture[k]);
  pc.ReadKey();  // the key is thrown away
  pc.SetVideoMode(kTextMode);
}

}  // namespace fn
