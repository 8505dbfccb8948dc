// SPDX-License-Identifier: MIT
// The public API on a real terminal (POSIX hosts; the Windows console's own
// run is host/tests/console_e2e_windows.sh).
#include <fnlib/fnlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/temp_dir.h"
#include "platform/testing/tmux.h"

namespace {

using fnlib::Value;

// On a terminal the host PC shows the screen there and takes its keys from
// it; the terminal is given back when the run ends. The test runs itself
// in a tmux window for that, with the folder of drive C: in the
// environment.
constexpr const char* kOnTerminal = "FNLIB_API_TEST_ON_TERMINAL";

int CallOnTheTerminal(const char* root) {
  std::string viewed;
  {
    fnlib::Options options;
    options.host = true;
    options.root = root;
    fnlib::Run run(options);
    run.Say(0, 0, "Drawn through the API", 0x1E);
    viewed = run.Call("FNVIEW", {Value::Character("NOTE.TXT")}).Literal();
  }
  std::printf("viewed=%s\n", viewed.c_str());
  return 0;
}

TEST(PublicApiOnTerminal, ShowsTheScreenTakesItsKeysAndGivesItBack) {
  if (const char* root = std::getenv(kOnTerminal)) std::_Exit(CallOnTheTerminal(root));
  ASSERT_TRUE(fn::test::HaveTmux()) << "tmux is needed for this test";
  fn::test::TempDir dir("fnlib-api-tty");
  dir.Write("NOTE.TXT", "a note in the viewer\n");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  fn::test::Tmux t(80, 25,
                   std::string(kOnTerminal) + "=" + fn::test::Quote(dir.Path().string()) + " " +
                       fn::test::Quote(self) +
                       " --gtest_filter=PublicApiOnTerminal.*; echo api-exit=$?; sleep 600");
  ASSERT_TRUE(t.Started());
  const std::string shown = t.WaitForText("a note in the viewer");
  EXPECT_NE(shown.find("a note in the viewer"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("viewed="), std::string::npos) << "the viewer waits for a key";
  t.Send("Escape");
  const std::string after = t.WaitForText("api-exit=");
  EXPECT_NE(after.find("viewed=.T.\napi-exit=0"), std::string::npos) << after;
  EXPECT_EQ(after.find("a note in the viewer"), std::string::npos) << "the screen is given back";
}

}  // namespace
