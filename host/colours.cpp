// SPDX-License-Identifier: MIT
#include "host/colours.h"

#include "platform/pc.h"

namespace fn::host {

namespace {

// The PC orders its colours blue, green, red; ANSI orders red, green, blue.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kDirect = 1 << 24;

// Takes i from 16 to 255: a colour cube up to 231, then a grey ramp from 8 to 238. Entry 130 gives
// n = 114, so levels 3, 1 and 0: 175, 95, 0.
Rgb Palette256(int i) {
  if (i >= 232) {
    const uint8_t v = static_cast<uint8_t>(8 + (i - 232) * 10);
    return {v, v, v};
  }
  static const uint8_t level[6] = {0, 95, 135, 175, 215, 255};
  const int n = i - 16;
  return {level[n / 36], level[(n / 6) % 6], level[n % 6]};
}

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int Exact(uint8_t colour, int colours) {
  const Rgb c = PcColour(colour);
  if (colours >= kDirect) return c.r << 16 | c.g << 8 | c.b;
  return Nearest256(c);
}

}  // namespace

Rgb PcColour(uint8_t colour) {
  const uint32_t rgb = kPcColourRgb[colour & 0x0F];
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb)};
}

// Tries the whole fixed palette by squared distance; the strict comparison keeps the lower number
// on a tie.
int Nearest256(Rgb c) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (Distance(Palette256(i), c) < Distance(Palette256(best), c)) best = i;
  return best;
}

TermColour ForegroundOn(uint8_t colour, int colours) {
  colour &= 0x0F;
  if (colours >= 256) return {Exact(colour, colours), false};
  // Bright colours sit 8 above the dark ones: PC 9 becomes 4 + 8 = 12.
  if (colours >= 16) return {kAnsi[colour & 7] + (colour & 8), false};
  if (colours >= 8) return {kAnsi[colour & 7], (colour & 8) != 0};
  // With fewer than 8 colours, -1 stands for no colour, and bold alone carries the brightness.
  return {-1, (colour & 8) != 0};
}

int BackgroundOn(uint8_t colour, int colours) {
  colour &= 0x0F;
  if (colours >= 256) return Exact(colour, colours);
  if (colours >= 16) return kAnsi[colour & 7] + (colour & 8);
  // No bold here, so backgrounds 1 and 9 both give 4.
  if (colours >= 8) return kAnsi[colour & 7];
  return -1;
}

}  // namespace fn::host
