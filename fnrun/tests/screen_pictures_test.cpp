// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fnrun/screen_pictures.h"
#include "fnrun/tests/run_main.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

// Width and height of a PNG file, or 0 x 0 when it is not one.
std::pair<int, int> PngSize(const fs::path& p) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, p.c_str())) return {0, 0};
  png_image_free(&img);
  return {static_cast<int>(img.width), static_cast<int>(img.height)};
}

TEST(ScreenPictures, OneShotEachTimeARoutineWaitsForAKey) {
  test::TempDir temp("fnlib-shots");
  const fs::path dir = temp.Path() / "shots";
  fs::create_directory(dir);
  ModelPc pc;
  ProgramRun run(pc);
  ShotTaker shots(pc, dir.string());
  pc.onKeyWait = [&] { shots.Take(); };
  pc.PushKey({'x', 0x2D, false});
  pc.PushKey({'y', 0x15, false});
  run.Call("GRAPHICS", {});
  run.Call("GRAPHICS", {});
  EXPECT_EQ(shots.Error(), "");
  EXPECT_EQ(shots.Count(), 2);
  EXPECT_EQ(PngSize(dir / "shot-001.png"), std::make_pair(640, 400));
  EXPECT_EQ(PngSize(dir / "shot-002.png"), std::make_pair(640, 400));
  EXPECT_FALSE(fs::exists(dir / "shot-003.png"));
}

TEST(ScreenPictures, AFailureIsReportedNotThrown) {
  ModelPc pc;
  std::string e;
  EXPECT_FALSE(WriteScreenPng(pc, "/nonexistent-dir/x.png", &e));
  EXPECT_FALSE(e.empty());
}

// --png - is standard output, as - is for every other output: the same
// bytes as the file, after the results, and no file named "-".
TEST(ScreenPictures, DashIsStandardOutput) {
  test::TempDir temp("fnlib-png");
  const fs::path file = temp.Path() / "screen.png";
  const std::string say = "@ 0,0 SAY \"hi\"";
  const Result toFile = Fnrun({"--png", file.string(), say, "DOSVER()"});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_EQ(bytes.str().substr(0, 4), "\x89PNG");
  const Result toOut = Fnrun({"--png", "-", say, "DOSVER()"});
  ASSERT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_EQ(toOut.out, toFile.out + bytes.str());
  EXPECT_FALSE(fs::exists("-"));
}

}  // namespace
}  // namespace fn::fnrun
