// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "fnrun/screen_pictures.h"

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

}  // namespace
}  // namespace fn::fnrun
