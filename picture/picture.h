// SPDX-License-Identifier: MIT
#pragma once
// GRAPHICS: the title picture in CGA mode 4 until a key is pressed, then
// 80-column text mode 2. Takes no parameter and leaves NIL.
#include "platform/platform.h"

namespace fn {

void GRAPHICS(Platform& pc);

}  // namespace fn
