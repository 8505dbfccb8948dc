// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "picture/title_picture.h"
#include "platform/testing/command.h"

namespace fn {
namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Index of the first byte where the two differ, or -1.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// Pixel value 0-3 at (x, y) of the mode-4 image.
int PixelAt(const unsigned char* picture, int x, int y) {
  const unsigned char byte = picture[(y & 1) * 8192 + (y / 2) * 80 + x / 4];
  return byte >> (6 - 2 * (x % 4)) & 0x03;
}

TEST(TitlePicture, GeneratorRebuildsTheCommittedFile) {
  const auto out = std::filesystem::path(testing::TempDir()) / "title_picture_test.pic";
  std::filesystem::remove(out);
  std::string command = std::string("\"") + MAKE_PICTURE + "\" \"" + out.string() + "\"";
  ASSERT_EQ(fn::test::RunCommand(command), 0) << command;
  const auto made = ReadFile(out), committed = ReadFile(TITLE_PIC);
  ASSERT_EQ(committed.size(), kTitlePictureSize);
  EXPECT_EQ(FirstDifference(made, committed), -1)
      << "make_picture no longer draws title.pic; regenerate it";
  std::filesystem::remove(out);

  // Without an output file it says so and fails.
  const std::string bare = std::string("\"") + MAKE_PICTURE + "\" 2>/dev/null";
  EXPECT_NE(fn::test::RunCommand(bare), 0);
}

// An output that cannot be made or written is a failure, said once, and
// never a success: a build would go on with no picture or half of one.
TEST(TitlePicture, GeneratorFailsWhenItCannotWriteItsOutput) {
  const auto dir = std::filesystem::path(testing::TempDir());
  const auto said = dir / "make_picture_said.txt";
  struct Case {
    std::string out;
    std::string says;
  };
  std::vector<Case> cases = {
      {(dir / "no_such_folder" / "title.pic").string(), "make_picture: cannot create "}};
  if (*fn::test::kFullDevice != '\0')
    cases.push_back({fn::test::kFullDevice, std::string("make_picture: cannot write ") + fn::test::kFullDevice});
  for (const auto& c : cases) {
    std::string command = std::string("\"") + MAKE_PICTURE + "\" \"" + c.out + "\" 2>\"" +
                          said.string() + "\"";
    EXPECT_EQ(fn::test::RunCommand(command), 1) << command;
    const auto text = ReadFile(said);
    const std::string message(text.begin(), text.end());
    EXPECT_EQ(message.rfind(c.says, 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  std::filesystem::remove(said);
}

TEST(TitlePicture, ProgramHoldsTheCommittedFile) {
  const auto committed = ReadFile(TITLE_PIC);
  EXPECT_EQ(FirstDifference(std::vector<uint8_t>(kTitlePicture, kTitlePicture + kTitlePictureSize),
                            committed),
            -1);
}

TEST(TitlePicture, FollowsTheModeFourLayout) {
  for (size_t i = 8000; i < 8192; ++i) ASSERT_EQ(kTitlePicture[i], 0) << "byte " << i;
  for (size_t i = 16192; i < 16384; ++i) ASSERT_EQ(kTitlePicture[i], 0) << "byte " << i;

  std::set<int> colours;
  int lit = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int p = PixelAt(kTitlePicture, x, y);
      colours.insert(p);
      lit += p != 0;
    }
  EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(lit, 320 * 200 / 10) << "picture is nearly blank";

  // The globe fills the middle; the title's white letters stand in the top band.
  EXPECT_NE(PixelAt(kTitlePicture, 130, 90), 0);
  int title_white = 0;
  for (int y = 8; y < 30; ++y)
    for (int x = 0; x < 320; ++x) title_white += PixelAt(kTitlePicture, x, y) == 3;
  EXPECT_GT(title_white, 200);
}

}  // namespace
}  // namespace fn
