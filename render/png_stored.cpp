// SPDX-License-Identifier: MIT
// WritePng without libpng (the Windows build): the image data goes into
// stored, uncompressed deflate blocks, so the file needs no compressor, only
// the CRC-32 of each chunk and the Adler-32 of the zlib stream. A picture of
// the 640 x 400 screen is about 750 KiB instead of 10 to 20 KiB.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "render/render.h"

namespace fn {
namespace {

constexpr size_t kStoredBlock = 65535;  // the most one stored block holds

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBig32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = typeAt; i < out->size(); ++i)
    crc = CrcTable()[(crc ^ (*out)[i]) & 0xFF] ^ (crc >> 8);
  PutBig32(out, crc ^ 0xFFFFFFFFu);
}

// The zlib stream of raw: header, stored blocks, Adler-32.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
             raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(&z, b << 16 | a);
  return z;
}

bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

bool Whole(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgb.size() == static_cast<size_t>(image.width) * image.height * 3;
}

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  if (!Whole(image)) return Fail(error, "image size does not match its pixels");  // no file made
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return Fail(error, "cannot create " + path);
  const bool written = WritePng(image, out, path, error);
  if (std::fclose(out) != 0 && written) return Fail(error, "cannot write " + path);
  return written;
}

bool WritePng(const Image& image, std::FILE* out, const std::string& name, std::string* error) {
  if (!Whole(image)) return Fail(error, "image size does not match its pixels");
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter type None
    const auto row = image.rgb.begin() + static_cast<ptrdiff_t>(y * rowBytes);
    raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
  }
  std::vector<uint8_t> header;
  PutBig32(&header, static_cast<uint32_t>(image.width));
  PutBig32(&header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(&file, "IHDR", header);
  PutChunk(&file, "IDAT", StoredZlib(raw));
  PutChunk(&file, "IEND", {});

  if (std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fflush(out) != 0)
    return Fail(error, "cannot write " + name);
  return true;
}

const char* PngBuiltIn() { return "stored, uncompressed (zlib's stored blocks, written here)"; }

}  // namespace fn
