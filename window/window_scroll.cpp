// SPDX-License-Identifier: MIT
#include "window/window_mover.h"

namespace fn {

namespace {
// The band always spans these columns; the caller picks only its rows.
constexpr uint8_t kScrollLeft = 2;
constexpr uint8_t kScrollRight = 78;
constexpr uint8_t kBlankAttribute = 0x07;
}  // namespace

void WindowMover::FNSCROLL(RunTime& rt) {
  const char* text = rt.ParamString(1);
  // The characters behind the pointer are read before the next fetch.
  const char direction = text == nullptr ? '\0' : text[0];
  const uint8_t top = static_cast<uint8_t>(rt.ParamInt(2));
  const uint8_t bottom = static_cast<uint8_t>(rt.ParamInt(3));
  const uint8_t count = static_cast<uint8_t>(rt.ParamInt(4));
  if (direction == 'U')
    pc_.ScrollUp(count, kBlankAttribute, top, kScrollLeft, bottom, kScrollRight);
  else if (direction == 'D')
    pc_.ScrollDown(count, kBlankAttribute, top, kScrollLeft, bottom, kScrollRight);
  rt.ReturnNil();
}

}  // namespace fn
