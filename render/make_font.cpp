// SPDX-License-Identifier: MIT
// Build-time tool: reads 8x16 PSF console fonts (version 1 or 2, gzip'd or
// not) with their Unicode tables and writes a C++ file holding one glyph for
// each code page 437 character, found through the character's Unicode
// meaning in the first font that has it. Characters no font has come from
// our own glyphs.
//
//   make_font OUT.cpp FONT.psf.gz [FONT.psf.gz ...]

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "render/own_glyphs.h"

namespace {

constexpr int kHeight = 16;

struct Font {
  std::vector<std::vector<uint8_t>> glyphs;  // kHeight rows of 8 pixels each
  std::map<char32_t, size_t> by_unicode;     // first glyph for each code point
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  bool ok = n == 0;
  gzclose(file);
  if (!ok) return std::nullopt;
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// PSF1: 4-byte header; Unicode table of 16-bit entries, FFFE starts a
// sequence, FFFF ends a glyph's list.
bool ParsePsf1(const std::vector<uint8_t>& d, Font* font, std::string* error) {
  const uint8_t mode = d[2], height = d[3];
  const size_t count = (mode & 0x01) ? 512 : 256;
  if (height != kHeight)
    return *error = "font is 8x" + std::to_string(height) + ", not 8x16", false;
  if ((mode & 0x06) == 0) return *error = "font has no Unicode table", false;
  const size_t table = 4 + count * height;
  if (d.size() < table) return *error = "font file is cut short", false;
  for (size_t g = 0; g < count; ++g)
    font->glyphs.emplace_back(d.begin() + 4 + g * height, d.begin() + 4 + (g + 1) * height);
  size_t glyph = 0;
  bool in_sequence = false;
  for (size_t at = table; at + 1 < d.size() && glyph < count; at += 2) {
    const char32_t v = d[at] | d[at + 1] << 8;
    if (v == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (v == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      font->by_unicode.emplace(v, glyph);
    }
  }
  return true;
}

// PSF2: 32-byte little-endian header; Unicode table in UTF-8, FE starts a
// sequence, FF ends a glyph's list.
bool ParsePsf2(const std::vector<uint8_t>& d, Font* font, std::string* error) {
  if (d.size() < 32) return *error = "font file is cut short", false;
  const uint32_t header = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16);
  const uint32_t bytes = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
  if (width != 8 || height != kHeight || bytes != kHeight)
    return *error =
               "font is " + std::to_string(width) + "x" + std::to_string(height) + ", not 8x16",
           false;
  if ((flags & 1) == 0) return *error = "font has no Unicode table", false;
  const size_t table = header + static_cast<size_t>(count) * bytes;
  if (d.size() < table || count > 65536) return *error = "font file is cut short", false;
  for (size_t g = 0; g < count; ++g)
    font->glyphs.emplace_back(d.begin() + header + g * bytes, d.begin() + header + (g + 1) * bytes);
  size_t glyph = 0;
  bool in_sequence = false;
  for (size_t at = table; at < d.size() && glyph < count;) {
    const uint8_t b = d[at];
    if (b == 0xFF) {
      ++glyph, ++at, in_sequence = false;
      continue;
    }
    if (b == 0xFE) {
      ++at, in_sequence = true;
      continue;
    }
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (at + len > d.size()) break;
    char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < len; ++i) v = v << 6 | (d[at + i] & 0x3F);
    if (!in_sequence) font->by_unicode.emplace(v, glyph);
    at += len;
  }
  return true;
}

bool LoadFont(const std::string& path, Font* font, std::string* error) {
  const auto data = ReadGzip(path);
  if (!data) return *error = "cannot read " + path, false;
  const auto& d = *data;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return ParsePsf1(d, font, error);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return ParsePsf2(d, font, error);
  return *error = path + " is not a PSF font", false;
}

std::optional<std::vector<uint8_t>> OwnGlyph(uint8_t code) {
  for (const auto& own : fn::render_detail::kOwnGlyphs) {
    if (own.code != code) continue;
    std::vector<uint8_t> rows(kHeight);
    for (int r = 0; r < kHeight; ++r)
      for (int c = 0; c < 8; ++c)
        if (own.rows[r][c] == '#') rows[r] |= 0x80 >> c;
    return rows;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_font OUT.cpp FONT.psf[.gz] [FONT.psf[.gz] ...]\n");
    return 2;
  }
  std::vector<Font> fonts(static_cast<size_t>(argc - 2));
  std::string names;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    if (!LoadFont(argv[i], &fonts[static_cast<size_t>(i - 2)], &error)) {
      std::fprintf(stderr, "make_font: %s: %s\n", argv[i], error.c_str());
      return 1;
    }
    names += std::string(names.empty() ? "" : ", ") + argv[i];
  }
  const char* outPath = argv[1];
  std::string out =
      "// Generated by make_font from " + names +
      "; do not edit.\n#include \"render/font.h\"\n\nnamespace fn::render_detail {\n\n"
      "const uint8_t kFont8x16[256][16] = {\n";
  int own_count = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t u = fn::Cp437ToUnicode(static_cast<uint8_t>(code));
    std::vector<uint8_t> rows;
    for (const Font& font : fonts) {
      if (auto it = font.by_unicode.find(u); it != font.by_unicode.end()) {
        rows = font.glyphs[it->second];
        break;
      }
    }
    if (rows.empty()) {
      if (auto own = OwnGlyph(static_cast<uint8_t>(code))) {
        rows = *own;
        ++own_count;
      } else {
        std::fprintf(stderr, "make_font: no font has a glyph for U+%04X (code %d)\n",
                     static_cast<unsigned>(u), code);
        return 1;
      }
    }
    char line[160];
    int n = std::snprintf(line, sizeof line, "    {");
    for (int r = 0; r < kHeight; ++r)
      n +=
          std::snprintf(line + n, sizeof line - n, "0x%02X%s", rows[r], r + 1 < kHeight ? "," : "");
    std::snprintf(line + n, sizeof line - n, "},  // %d\n", code);
    out += line;
  }
  out += "};\n\n}  // namespace fn::render_detail\n";
  std::ofstream file(outPath, std::ios::binary);
  file << out;
  if (!file.flush()) {
    std::fprintf(stderr, "make_font: cannot write %s\n", outPath);
    return 1;
  }
  std::printf("make_font: %d glyphs from the fonts, %d of our own\n", 256 - own_count, own_count);
  return 0;
}
