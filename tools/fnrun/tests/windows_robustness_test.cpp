// fnrun on Windows at the edge of its drives: the ways out that Windows adds
// (devices, streams) and the old one (..) answer .F., touch nothing and
// never wait on a device.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/temp_dir.h"
#include "program/program_run.h"
#include "tools/fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

TEST(FnrunWindows, RoutinesAnswerFalseAtTheDriveEdgeAndTouchNothing) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  testing::TempDir t;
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

}  // namespace
}  // namespace fn::fnrun
