// SPDX-License-Identifier: MIT
// fnrun on Windows: at the edge of its drives the ways out that Windows adds
// (devices, streams) and the old one (..) answer .F., touch nothing and
// never wait on a device; its pictures are PNG files without libpng.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

TEST(FnrunWindows, RoutinesAnswerFalseAtTheDriveEdgeAndTouchNothing) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  t.Write("SECRET.TXT", "secret\n");
  t.Write("c/R.TXT", "report\n");
  const Result r =
      Fnrun({"--root", (t.Path() / "c").string(), "--tones", "-", "FNVIEW(\"..\\SECRET.TXT\")",
             "FNVIEW(\"CON\")", "FNVIEW(\"NUL.TXT\")", "FNVIEW(\"R.TXT:HIDDEN\")",
             "FNMKDIR(\"COM1\")", "FNMKDIR(\"LPT9.DAT\")", "FNCHDIR(\"AUX\")"});
  EXPECT_EQ(r.status, kOk) << r.err;
  const std::string beep = "counter=256 hz=4661 iterations=28672\n";
  EXPECT_EQ(r.out, ".F.\n.F.\n.F.\n.F.\n.F.\n.F.\n.F.\n" + beep + beep + beep + beep);
  for (const char* made : {"COM1", "LPT9.DAT"}) EXPECT_FALSE(fs::exists(t.Path() / "c" / made));
  EXPECT_FALSE(fs::exists(t.Path() / "c" / "R.TXT:HIDDEN"));
}

// The screen's picture: a PNG file of 640 x 400 RGB pixels, stored rather
// than compressed (the writer's own checks are in png_stored_test).
TEST(FnrunWindows, PngIsThePictureOfTheScreen) {
  test::TempDir t;
  const fs::path png = t.Path() / "screen.png";
  const Result r = Fnrun({"--png", png.string(), "@ 0, 0 SAY \"LEDGER\""});
  ASSERT_EQ(r.status, kOk) << r.err;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 640u * 400 * 3);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));  // 640 x 400
}

}  // namespace
}  // namespace fn::fnrun
