// SPDX-License-Identifier: MIT
// The code page 437 text font, 8x16, made at build time from a console font.
#pragma once

#include <cstdint>

namespace fn::render_detail {

// kFont8x16[code][row]: row 0 at the top, bit 7 the leftmost pixel.
extern const uint8_t kFont8x16[256][16];

}  // namespace fn::render_detail
