// SPDX-License-Identifier: MIT
// The title picture: an image of the whole CGA video memory in BIOS mode 4
// (320 x 200, four colours), built into the program from title.pic.
// Even scan lines start at byte 0, odd ones at byte 8192, 80 bytes a line,
// four pixels a byte with the leftmost in bits 7-6; bytes 8000-8191 and
// 16192-16383 are not displayed. make_picture draws it.
#pragma once

#include <stddef.h>

namespace fn {

inline constexpr size_t kTitlePictureSize = 16384;

extern const unsigned char kTitlePicture[kTitlePictureSize];

}  // namespace fn
