// SPDX-License-Identifier: MIT
#pragma once
// The PC's sixteen text colours on a terminal: exact where the terminal can
// show them (direct colour), the nearest entry of a 256-colour palette, the
// ANSI colours of a 16- or 8-colour terminal (a bright foreground then shown
// bold), or none at all.
#include <cstdint>

namespace fn::host {

struct Rgb {
  uint8_t r, g, b;
};

// The colours as an RGB monitor shows them (brown, not dark yellow).
Rgb PcColour(uint8_t colour);

struct TermColour {
  int colour;  // the terminal's colour number
  bool bold;   // a bright foreground on an 8-colour terminal
};

// colours: the terminal's colour count (COLORS); 1 << 24 or more means
// direct colour, where the number is the RGB value.
TermColour ForegroundOn(uint8_t colour, int colours);
int BackgroundOn(uint8_t colour, int colours);

// The nearest of the xterm palette's fixed entries 16 to 255.
int Nearest256(Rgb c);

}  // namespace fn::host
