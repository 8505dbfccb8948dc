// SPDX-License-Identifier: MIT
// The PNG writer without libpng: its files read back exactly, every chunk's
// CRC and the stream's Adler-32 checked by a reader of the test's own, and
// by libpng where the build has it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "render/render.h"

#ifdef FNLIB_CHECK_WITH_LIBPNG
#include <png.h>
#endif

namespace fn {
namespace {

// Checks WritePng by writing images to the test's temporary directory, decoding the files with
// code independent of the writer and comparing size, block count and pixels. The decoder first
// walks the chunks and joins their IDAT data, then unpacks the stored blocks and finally strips
// the filter byte from each row. A fault that would make further reading meaningless gives an
// empty result, while a wrong checksum or flag is only recorded and decoding goes on.
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// CRC-32 bit by bit, without a table, so that it shares nothing with the writer.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

struct Decoded {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  int blocks = 0;
};

// Reads an 8-bit RGB PNG whose image data is stored deflate blocks; fails
// the test on any broken rule.
std::optional<Decoded> ReadStoredPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(signature.begin(), signature.end(), f.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return std::nullopt;
  }
  Decoded d;
  std::vector<uint8_t> zlib;
  bool ended = false;
  for (size_t at = 8; at < f.size() && !ended;) {
    // Length, type and CRC take four bytes each, so 12 is the size of a chunk without data. Big32
    // checks no bounds; this test must come before it.
    if (at + 12 > f.size()) {
      ADD_FAILURE() << "chunk cut short";
      return std::nullopt;
    }
    const uint32_t length = Big32(f, at);
    const std::string type(f.begin() + at + 4, f.begin() + at + 8);
    if (at + 12 + length > f.size()) {
      ADD_FAILURE() << type << " runs past the end";
      return std::nullopt;
    }
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the four extra bytes.
    EXPECT_EQ(Crc(&f[at + 4], length + 4), Big32(f, at + 8 + length)) << type << " CRC";
    const auto data = f.begin() + at + 8;
    if (type == "IHDR") {
      d.width = Big32(f, at + 8);
      d.height = Big32(f, at + 12);
      EXPECT_EQ(std::vector<uint8_t>(data + 8, data + 13), (std::vector<uint8_t>{8, 2, 0, 0, 0}));
    } else if (type == "IDAT") {
      // A stored block may run across two IDAT chunks, so the blocks are parsed only after all the
      // data is joined.
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
      EXPECT_EQ(at + 12, f.size()) << "bytes after IEND";
    }
    at += 12 + length;
  }
  EXPECT_TRUE(ended) << "no IEND";
  // Six bytes are the two-byte header and the four-byte Adler-32. The header read as a big-endian
  // number must divide by 31, as 0x7801 = 31 * 991 does, and a low nibble of 8 means deflate.
  if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    ADD_FAILURE() << "bad zlib header";
    return std::nullopt;
  }
  std::vector<uint8_t> raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > zlib.size()) {
      ADD_FAILURE() << "stored block cut short";
      return std::nullopt;
    }
    last = zlib[at] & 1;
    EXPECT_EQ(zlib[at] & 0x06, 0) << "not a stored block";
    // Deflate keeps its lengths low byte first, unlike the big-endian PNG fields. The second is
    // the complement of the first.
    const uint16_t len = zlib[at + 1] | zlib[at + 2] << 8;
    const uint16_t nlen = zlib[at + 3] | zlib[at + 4] << 8;
    EXPECT_EQ(static_cast<uint16_t>(~len), nlen);
    if (at + 5 + len > zlib.size()) {
      ADD_FAILURE() << "stored block runs past the stream";
      return std::nullopt;
    }
    raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + len);
    at += 5 + len;
    ++d.blocks;
  }
  EXPECT_EQ(at + 4, zlib.size()) << "Adler-32 missing or bytes after it";
  uint32_t a = 1, b = 0;
  // Reducing at each step keeps both sums below 65521, so b fits the upper half of the checksum. A
  // single byte 5 gives a = 6 and b = 6.
  for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(b << 16 | a, Big32(zlib, at));
  const size_t rowBytes = size_t{d.width} * 3;
  // Each row carries one filter byte before its pixels: 28 pixels make 85 bytes. The exact match
  // keeps the row iterators below in range.
  if (raw.size() != (rowBytes + 1) * d.height) {
    ADD_FAILURE() << "image data of " << raw.size() << " bytes";
    return std::nullopt;
  }
  for (uint32_t y = 0; y < d.height; ++y) {
    const auto row = raw.begin() + y * (rowBytes + 1);
    EXPECT_EQ(*row, 0) << "filter of row " << y;
    d.rgb.insert(d.rgb.end(), row + 1, row + 1 + rowBytes);
  }
  return d;
}

// Every pixel different, so a row or block put in the wrong place shows.
Image Gradient(int width, int height) {
  Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  // i * 7 alone would repeat every 256 bytes; i / 251 moves the pattern on by one every 251 bytes.
  // Byte 251 is 1757 + 1, stored as 222.
  for (size_t i = 0; i < image.rgb.size(); ++i)
    image.rgb[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return image;
}

TEST(StoredPng, ReadsBackExactlyAcrossBlockBoundaries) {
  // 1 x 1; 28 x 771 fills one block exactly (85 bytes a row), a row more
  // needs a second; the screen's own size takes 12.
  for (auto [width, height, blocks] :
       {std::tuple{1, 1, 1}, {28, 771, 1}, {28, 772, 2}, {640, 400, 12}}) {
    // 85 * 771 is 65535, the most a 16-bit block length can hold. 640 x 400 gives 1921 * 400 =
    // 768400 bytes, which is eleven full blocks and a part of one.
    const Image image = Gradient(width, height);
    const auto path = std::filesystem::path(testing::TempDir()) / "stored.png";
    std::string error;
    ASSERT_TRUE(WritePng(image, path.string(), &error)) << error;
    auto d = ReadStoredPng(path);
    ASSERT_TRUE(d) << width << " x " << height;
    EXPECT_EQ(d->width, uint32_t(width));
    EXPECT_EQ(d->height, uint32_t(height));
    EXPECT_EQ(d->blocks, blocks) << width << " x " << height;
    EXPECT_EQ(d->rgb, image.rgb) << width << " x " << height;
#ifdef FNLIB_CHECK_WITH_LIBPNG
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, path.string().c_str())) << read.message;
    read.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(read));
    // A row stride of 0 means tightly packed rows, the layout of image.rgb, so the two vectors
    // compare directly.
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr)) << read.message;
    EXPECT_EQ(pixels, image.rgb);
#endif
    std::filesystem::remove(path);
  }
}

TEST(StoredPng, FailsWithReasonOnBadPathOrImage) {
  // Twelve bytes are right for 2 x 2 pixels, so only the path can make the first call fail.
  const Image image{2, 2, std::vector<uint8_t>(12, 0)};
  const std::string missing =
      (std::filesystem::path(testing::TempDir()) / "no-such-dir" / "x.png").string();
  std::string error;
  EXPECT_FALSE(WritePng(image, missing, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // Without this the message of the first failure would satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(
      WritePng(Image{2, 2, std::vector<uint8_t>(5, 0)}, testing::TempDir() + "bad.png", &error));
  EXPECT_FALSE(error.empty());
  // An image of the wrong size must be refused without leaving a file behind.
  EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "bad.png"));
}

}  // namespace
}  // namespace fn
