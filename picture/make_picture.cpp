// SPDX-License-Identifier: MIT
// Draws the title picture: a shaded globe with continents and a grid of
// meridians against a starry sky, with the title above and the maker's notice
// below, in the four colours of CGA mode 4. Writes the 16384 bytes of mode-4
// video memory. Everything is computed from fixed constants, a fixed-seed
// generator and IEEE arithmetic (no library trigonometry), so every run gives
// the same bytes.
//
//   make_picture OUT.pic

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr int kBytesPerLine = 80, kOddBank = 8192, kPictureSize = 16384;

// Pixel values: 0 is the background; with the BIOS's mode-4 palette 1, 2 and
// 3 show as cyan, magenta and white.
enum Colour : uint8_t { kBlack = 0, kCyan = 1, kMagenta = 2, kWhite = 3 };

using Canvas = std::array<std::array<uint8_t, kWidth>, kHeight>;

void Plot(Canvas& canvas, int x, int y, uint8_t colour) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) canvas[y][x] = colour;
}

// ---------------------------------------------------------------------------
// Layout

constexpr double kGlobeX = 160.0, kGlobeY = 107.0, kGlobeRadius = 62.0;
constexpr int kTitleY = 11, kTitleScale = 2;
constexpr int kNoticeY = 185;
constexpr std::string_view kTitle = "FINANCIAL ACCOUNTING";
constexpr std::string_view kNotice = "(C) fnlib developers";

// ---------------------------------------------------------------------------
// A 5 x 7 pixel font with two rows below the baseline for descenders. Each row
// is five bits, the leftmost pixel in bit 4.

struct Glyph {
  char c;
  uint8_t rows[9];
};

constexpr Glyph kFont[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02, 0, 0}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C, 0, 0}},
    {',', {0, 0, 0, 0, 0, 0x0C, 0x04, 0x08, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0, 0}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0, 0}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F, 0, 0}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E, 0, 0}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0, 0}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E, 0, 0}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0, 0}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08, 0, 0}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0, 0}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C, 0, 0}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0, 0}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E, 0, 0}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E, 0, 0}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0, 0}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F, 0, 0}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10, 0, 0}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F, 0, 0}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11, 0, 0}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0, 0}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C, 0, 0}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11, 0, 0}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F, 0, 0}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11, 0, 0}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0, 0}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0, 0}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10, 0, 0}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D, 0, 0}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11, 0, 0}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0, 0}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0, 0}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0, 0}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04, 0, 0}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A, 0, 0}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11, 0, 0}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04, 0, 0}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F, 0, 0}},
    {'a', {0, 0, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0, 0}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E, 0, 0}},
    {'c', {0, 0, 0x0E, 0x10, 0x10, 0x11, 0x0E, 0, 0}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F, 0, 0}},
    {'e', {0, 0, 0x0E, 0x11, 0x1F, 0x10, 0x0E, 0, 0}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08, 0, 0}},
    {'g', {0, 0, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11, 0, 0}},
    {'i', {0x04, 0, 0x0C, 0x04, 0x04, 0x04, 0x0E, 0, 0}},
    {'j', {0x02, 0, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12, 0, 0}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E, 0, 0}},
    {'m', {0, 0, 0x1A, 0x15, 0x15, 0x11, 0x11, 0, 0}},
    {'n', {0, 0, 0x16, 0x19, 0x11, 0x11, 0x11, 0, 0}},
    {'o', {0, 0, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0, 0}},
    {'p', {0, 0, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10}},
    {'q', {0, 0, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01}},
    {'r', {0, 0, 0x16, 0x19, 0x10, 0x10, 0x10, 0, 0}},
    {'s', {0, 0, 0x0F, 0x10, 0x0E, 0x01, 0x1E, 0, 0}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06, 0, 0}},
    {'u', {0, 0, 0x11, 0x11, 0x11, 0x13, 0x0D, 0, 0}},
    {'v', {0, 0, 0x11, 0x11, 0x11, 0x0A, 0x04, 0, 0}},
    {'w', {0, 0, 0x11, 0x11, 0x15, 0x15, 0x0A, 0, 0}},
    {'x', {0, 0, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0, 0}},
    {'y', {0, 0, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'z', {0, 0, 0x1F, 0x02, 0x04, 0x08, 0x1F, 0, 0}},
};

constexpr int kGlyphWidth = 5, kGlyphRows = 9, kAdvance = 6;

const Glyph& FindGlyph(char c) {
  for (const Glyph& g : kFont)
    if (g.c == c) return g;
  return kFont[0];  // anything else shows as a blank
}

int TextWidth(std::string_view text, int scale) {
  return (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

void DrawText(Canvas& canvas, std::string_view text, int x, int y, int scale, uint8_t colour) {
  for (char c : text) {
    const Glyph& g = FindGlyph(c);
    for (int row = 0; row < kGlyphRows; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (g.rows[row] & (0x10 >> col))
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              Plot(canvas, x + col * scale + dx, y + row * scale + dy, colour);
    x += kAdvance * scale;
  }
}

// ---------------------------------------------------------------------------
// Shading helpers

// xorshift32 with a fixed seed: the same sky every run.
struct Random {
  uint32_t state = 0x2545F491u;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

// 4 x 4 ordered dither: a pixel is lit when `level` (0 to 1) passes its cell.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

bool Dither(double level, int x, int y) { return level * 16.0 > kBayer[y & 3][x & 3] + 0.5; }

struct Vec {
  double x, y, z;
};

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Value noise on an integer lattice with a hashed value at each corner.
double Lattice(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(z) * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return (h & 0xFFFF) / 65535.0;
}

// t to the 24th, by multiplication alone.
double Power24(double t) {
  const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4, t16 = t8 * t8;
  return t16 * t8;
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double Noise(Vec p) {
  const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const double tx = Smooth(p.x - fx), ty = Smooth(p.y - fy), tz = Smooth(p.z - fz);
  auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
  const double x00 = lerp(Lattice(ix, iy, iz), Lattice(ix + 1, iy, iz), tx);
  const double x10 = lerp(Lattice(ix, iy + 1, iz), Lattice(ix + 1, iy + 1, iz), tx);
  const double x01 = lerp(Lattice(ix, iy, iz + 1), Lattice(ix + 1, iy, iz + 1), tx);
  const double x11 = lerp(Lattice(ix, iy + 1, iz + 1), Lattice(ix + 1, iy + 1, iz + 1), tx);
  return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

// Continents: a few octaves of noise over the sphere, cut at a sea level.
bool IsLand(Vec p) {
  double sum = 0.0, amplitude = 0.5, scale = 1.3;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * Noise({p.x * scale + 21.5, p.y * scale + 1.3, p.z * scale + 9.8});
    amplitude *= 0.5;
    scale *= 2.0;
  }
  return sum > 0.52;
}

// ---------------------------------------------------------------------------
// The globe

// Screen normal to globe coordinates: tilt the pole by 22.6 degrees (5-12-13)
// to the left, towards the light, and lean it 28 degrees (8-15-17) towards
// the viewer.
Vec ToGlobe(Vec n) {
  constexpr double kTiltCos = 12.0 / 13.0, kTiltSin = 5.0 / 13.0;
  constexpr double kLeanCos = 15.0 / 17.0, kLeanSin = 8.0 / 17.0;
  const Vec t{n.x * kTiltCos + n.y * kTiltSin, n.y * kTiltCos - n.x * kTiltSin, n.z};
  return {t.x, t.y * kLeanCos + t.z * kLeanSin, t.z * kLeanCos - t.y * kLeanSin};
}

// Sphere normal under screen pixel (x, y), with y up and z towards the viewer;
// false outside the disc.
bool NormalAt(double x, double y, Vec* n) {
  const double dx = (x + 0.5 - kGlobeX) / kGlobeRadius, dy = (kGlobeY - (y + 0.5)) / kGlobeRadius;
  const double r2 = dx * dx + dy * dy;
  if (r2 >= 1.0) return false;
  *n = {dx, dy, std::sqrt(1.0 - r2)};
  return true;
}

// The grid lines as functions that change sign across each line: meridians
// every 30 degrees (planes through the pole) and parallels at 0, +-30, +-60.
constexpr double kHalf = 0.5, kRoot3Half = 0.8660254037844386;
constexpr Vec kMeridianNormals[] = {{1, 0, 0}, {kRoot3Half, 0, kHalf},  {kHalf, 0, kRoot3Half},
                                    {0, 0, 1}, {-kHalf, 0, kRoot3Half}, {-kRoot3Half, 0, kHalf}};
constexpr double kParallels[] = {-kRoot3Half, -kHalf, 0.0, kHalf, kRoot3Half};

constexpr double kMeridianEnd = 0.97;  // meridians stop short of the poles
constexpr double kIceCap = 0.965;      // ice from about 75 degrees of latitude

bool Crosses(double a, double b) { return (a < 0.0) != (b < 0.0); }

bool OnGrid(Vec p, Vec right, Vec down) {
  if (std::fabs(p.y) < kMeridianEnd)
    for (Vec m : kMeridianNormals)
      if (Crosses(Dot(p, m), Dot(right, m)) || Crosses(Dot(p, m), Dot(down, m))) return true;
  for (double level : kParallels)
    if (Crosses(p.y - level, right.y - level) || Crosses(p.y - level, down.y - level)) return true;
  return false;
}

// A thin haze of air just outside the lit edge of the globe.
void DrawAir(Canvas& canvas, int x, int y, Vec light) {
  constexpr double kThickness = 3.0;
  const double dx = x + 0.5 - kGlobeX, dy = kGlobeY - (y + 0.5);
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r < kGlobeRadius || r > kGlobeRadius + kThickness) return;
  const double facing = (dx * light.x + dy * light.y) / r;
  const double fade = 1.0 - (r - kGlobeRadius) / kThickness;
  if (Dither(facing * fade * 1.2, x, y)) canvas[y][x] = kCyan;
}

void DrawGlobe(Canvas& canvas) {
  const Vec light = [] {
    const Vec l{-0.55, 0.5, 0.67};
    const double len = std::sqrt(Dot(l, l));
    return Vec{l.x / len, l.y / len, l.z / len};
  }();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Vec n;
      if (!NormalAt(x, y, &n)) {
        DrawAir(canvas, x, y, light);
        continue;
      }
      const Vec p = ToGlobe(n);
      const double diffuse = Dot(n, light);
      const double lit = diffuse > 0.0 ? diffuse : 0.0;
      // Highlight where the light reflects towards the viewer.
      const double reflect = 2.0 * diffuse * n.z - light.z;
      const double shine = reflect > 0.0 ? Power24(reflect) : 0.0;

      uint8_t colour;
      if (std::fabs(p.y) > kIceCap) {
        colour = Dither(0.2 + 0.9 * lit, x, y) ? kWhite : kBlack;  // ice caps
      } else if (IsLand(p)) {
        colour = Dither(0.1 + 1.25 * lit, x, y) ? kMagenta : kBlack;
      } else {
        colour = Dither(0.08 + 1.25 * lit, x, y) ? kCyan : kBlack;
        if (Dither(shine, x, y)) colour = kWhite;
      }
      Vec right, down;
      if (NormalAt(x + 1, y, &right) && NormalAt(x, y + 1, &down) &&
          OnGrid(p, ToGlobe(right), ToGlobe(down)))
        colour = lit > 0.15 ? kWhite : (Dither(0.5, x, y) ? kCyan : kBlack);
      canvas[y][x] = colour;
    }
}

// ---------------------------------------------------------------------------
// The sky

struct Box {
  int x0, y0, x1, y1;
  bool Near(int x, int y, int margin) const {
    return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
  }
};

void DrawStars(Canvas& canvas, const Box (&keep_clear)[2]) {
  Random random;
  constexpr int kStars = 150;
  for (int placed = 0; placed < kStars;) {
    const int x = random.Below(kWidth), y = random.Below(kHeight), kind = random.Below(100);
    const double dx = x - kGlobeX, dy = y - kGlobeY;
    if (std::sqrt(dx * dx + dy * dy) < kGlobeRadius + 6.0) continue;
    if (keep_clear[0].Near(x, y, 4) || keep_clear[1].Near(x, y, 4)) continue;
    ++placed;
    if (kind < 50) {  // faint
      Plot(canvas, x, y, kind < 10 ? kMagenta : kCyan);
    } else if (kind < 80) {  // bright
      Plot(canvas, x, y, kWhite);
    } else if (kind < 94) {  // small cross
      Plot(canvas, x, y, kWhite);
      for (auto [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        Plot(canvas, x + ox, y + oy, kCyan);
    } else {  // large twinkle
      Plot(canvas, x, y, kWhite);
      for (int r = 1; r <= 3; ++r) {
        const uint8_t c = r == 1 ? kWhite : (r == 2 ? kCyan : kMagenta);
        Plot(canvas, x + r, y, c), Plot(canvas, x - r, y, c), Plot(canvas, x, y + r, c),
            Plot(canvas, x, y - r, c);
      }
      for (auto [ox, oy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        Plot(canvas, x + ox, y + oy, kMagenta);
    }
  }
}

// ---------------------------------------------------------------------------

Canvas DrawPicture() {
  Canvas canvas{};
  DrawGlobe(canvas);

  const int title_width = TextWidth(kTitle, kTitleScale), title_x = (kWidth - title_width) / 2;
  const int notice_width = TextWidth(kNotice, 1), notice_x = (kWidth - notice_width) / 2;
  const Box boxes[2] = {{title_x, kTitleY, title_x + title_width, kTitleY + 7 * kTitleScale + 4},
                        {notice_x, kNoticeY, notice_x + notice_width, kNoticeY + kGlyphRows}};
  DrawStars(canvas, boxes);

  DrawText(canvas, kTitle, title_x + 1, kTitleY + 1, kTitleScale, kMagenta);  // shadow
  DrawText(canvas, kTitle, title_x, kTitleY, kTitleScale, kWhite);
  for (int x = title_x; x < title_x + title_width; ++x)
    Plot(canvas, x, kTitleY + 7 * kTitleScale + 3, kCyan);
  DrawText(canvas, kNotice, notice_x, kNoticeY, 1, kCyan);
  return canvas;
}

// Mode-4 memory: even scan lines from byte 0, odd ones from 8192, 80 bytes a
// line, four pixels a byte with the leftmost in bits 7-6; the bytes after
// each bank's 8000 stay zero.
std::array<uint8_t, kPictureSize> Pack(const Canvas& canvas) {
  std::array<uint8_t, kPictureSize> bytes{};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      bytes[(y & 1) * kOddBank + (y / 2) * kBytesPerLine + x / 4] |= canvas[y][x]
                                                                     << (6 - 2 * (x % 4));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture OUT.pic\n");
    return 2;
  }
  const auto bytes = Pack(DrawPicture());
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "make_picture: cannot create %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "make_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
