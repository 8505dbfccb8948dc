// SPDX-License-Identifier: MIT
// Pictures of the PC's display: renders video memory as the monitor would
// show it, as an RGB image, and writes images as PNG files.
//
// What each video mode gives (every image is 640 x 400 pixels):
// - Text modes 0, 1 (40 columns), 2, 3 (80 columns): page 0 at linear 0xB8000,
//   25 rows of `columns` cells, each cell a character and an attribute byte.
//   A cell is 8 x 16 pixels at 80 columns and 16 x 16 (each pixel doubled
//   sideways) at 40. Glyphs come from a code page 437 font; the foreground is
//   the attribute's low nibble and the background its high nibble, 0-15, so a
//   set blink bit shows as a bright background. The sixteen colours are the
//   CGA/VGA text colours (0x0000AA blue, ..., 0xAA5500 brown, ..., 0xFFFFFF).
// - Mode 7 (monochrome): page 0 at linear 0xB0000, 80 columns, drawn in grey
//   on black after the MDA's rules: attributes 0x00, 0x08, 0x80, 0x88 are
//   blank; a background of 7 with a foreground of 0 (0x70) is reverse video,
//   grey 0xAAAAAA behind black glyphs (0xFFFFFF with bit 7 set); foreground 1
//   is underlined (row 14 of the cell lit); otherwise glyphs are grey 0xAAAAAA,
//   or white 0xFFFFFF with bit 3 set, on black.
// - Modes 4 and 5: 320 x 200 in four colours from linear 0xB8000 (even scan
//   lines from there, odd ones 0x2000 further, 80 bytes a line, leftmost pixel
//   in bits 7-6), each pixel drawn 2 x 2. The colours are those the BIOS
//   leaves after setting the mode, which sets palette 1 with high intensity:
//   black 0x000000, 0x55FFFF cyan, 0xFF55FF magenta, 0xFFFFFF white; mode 5
//   (colour burst off) shows 0x55FFFF cyan, 0xFF5555 red and white instead.
// - Mode 6: 640 x 200 in two colours (white on black), each pixel drawn 1 x 2.
// - Any other mode: black.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fn {

struct Image {
  int width, height;
  std::vector<uint8_t> rgb;  // width * height pixels, 3 bytes each (R, G, B), rows top down
};

// `memory` is the 1 MiB real-mode address space (linear address = segment * 16
// + offset); only the video memory of `mode` is read. `columns` is the BIOS's
// column count; 40 and 80 lay out a text page with that many cells a row, any
// other value takes the mode's own (40 for modes 0 and 1, else 80).
Image RenderScreen(const uint8_t* memory, uint8_t mode, uint8_t columns);

// Writes `image` as an 8-bit RGB PNG file. On failure returns false and, when
// `error` is not null, puts one line saying why into it.
bool WritePng(const Image& image, const std::string& path, std::string* error);
// How this build writes PNG files, for fnrun --version.
const char* PngBuiltIn();
// The same to a file already open; `name` names it in the error. The file
// is left open.
bool WritePng(const Image& image, std::FILE* file, const std::string& name, std::string* error);

}  // namespace fn
