// SPDX-License-Identifier: MIT
// fnrun on a real terminal: tmux runs it in a window of a given size, the
// test types keys and reads the window back, and compares it with what the
// headless run of the same keys dumps. Each test has a tmux server of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/testing/tmux.h"
#include "program/program_run.h"
#include "fnrun/fnrun.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::HaveTmux;
using test::Quote;
using test::RightTrimmed;
using test::Tmux;


// The shell around fnrun: its exit status and the terminal's modes after it.
std::string Script(const std::string& fnrunArgs, const fs::path& pidFile = {}) {
  std::string inner = std::string("exec ") + FNRUN_PATH + " " + fnrunArgs;
  if (!pidFile.empty()) inner = "echo $$ > " + pidFile.string() + "; " + inner;
  // As an interactive shell, the one around fnrun outlives the Ctrl+\ that
  // ends fnrun (a trap, not an ignored signal, which fnrun would inherit).
  return "ulimit -c 0; trap : QUIT; sh -c " + Quote(inner) +
         "; echo fnrun-exit=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo -e isig "
         "-e -icanon -e -echo -e -isig | tr '\\n' ' '; echo; sleep 600";
}

// The terminal after fnrun: the shell's lines, the modes a shell needs.
void ExpectRestored(Tmux& t, const std::string& exit) {
  const std::string screen = t.WaitForText("fnrun-exit=");
  EXPECT_NE(screen.find("fnrun-exit=" + exit), std::string::npos) << screen;
  const std::string modes = t.WaitForText("icanon");
  EXPECT_NE(modes.find("isig icanon echo"), std::string::npos) << modes;
  EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
}

std::string Headless(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Main(args, out, err);
  return out.str();
}

class ViewerOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in yet";
    ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
    dir_ = fs::temp_directory_path() / ("fnlib-e2e-file-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "ledger.txt").string();
    std::ofstream f(file_, std::ios::binary);
    for (int i = 1; i <= 80; ++i) {
      f << "Line " << i << ":";
      for (int k = 0; k < (i % 3 == 0 ? 14 : 3); ++k) f << " entry-" << i * 10 + k;
      f << "\r\n";
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Types the keys one at a time; after each the window must show what
  // the headless run of the keys so far dumps.
  void TypeAndCompare(Tmux& t, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string typed;
    std::string want = RightTrimmed(Headless({"--keys", "Esc", "--dump", "-", "view", file_}));
    ASSERT_NE(want.find("Line 1:"), std::string::npos) << want;
    ASSERT_EQ(t.WaitForScreen(want), want) << "the first page";
    for (const auto& [tmuxKey, keyName] : keys) {
      typed += keyName + " ";
      want = RightTrimmed(Headless({"--keys", typed + "Esc", "--dump", "-", "view", file_}));
      t.Send(tmuxKey);
      ASSERT_EQ(t.WaitForScreen(want), want) << "after " << typed;
    }
  }

  fs::path dir_;
  std::string file_;
};

TEST_F(ViewerOnTerminal, PagesLikeTheHeadlessRunAndRestoresTheTerminal) {
  Tmux t(80, 25, Script("view " + Quote(file_)));
  ASSERT_TRUE(t.Started());
  TypeAndCompare(
      t, {{"Down", "Down"}, {"NPage", "PgDn"}, {"S-PPage", "S-PgUp"}, {"S-Right", "S-Right"}});
  t.Send("Escape");
  ExpectRestored(t, "0");
}

TEST_F(ViewerOnTerminal, EveryKeyOfTheViewer) {
  Tmux t(80, 25, Script("view " + Quote(file_)));
  ASSERT_TRUE(t.Started());
  TypeAndCompare(t, {{"End", "End"},
                     {"Home", "Home"},
                     {"NPage", "PgDn"},
                     {"Up", "Up"},
                     {"PPage", "PgUp"},
                     {"Right", "Right"},
                     {"Left", "Left"},
                     {"S-Right", "S-Right"},
                     {"S-Left", "S-Left"},
                     {"S-PPage", "S-PgUp"},
                     {"S-NPage", "S-PgDn"},
                     {"S-End", "S-End"},
                     {"C-c", "Ctrl-C"},
                     {"q", "q"},
                     {"F1", "F1"}});
  t.Send("Q");
  ExpectRestored(t, "0");
}

TEST_F(ViewerOnTerminal, TooSmallATerminalGetsAMessageUntilItGrows) {
  Tmux t(60, 20, Script("view " + Quote(file_)));
  ASSERT_TRUE(t.Started());
  const std::string small = t.WaitForText("fnrun needs 80 x 25");
  EXPECT_NE(small.find("This terminal is 60 x 20."), std::string::npos) << small;
  t.Resize(80, 25);
  const std::string want = RightTrimmed(Headless({"--keys", "Esc", "--dump", "-", "view", file_}));
  EXPECT_EQ(t.WaitForScreen(want), want);
  t.Send("Escape");
  ExpectRestored(t, "0");
}

TEST_F(ViewerOnTerminal, SigtermAndCtrlBackslashRestoreTheTerminal) {
  {
    const fs::path pid = dir_ / "pid";
    Tmux run(80, 25, Script("view " + Quote(file_), pid));
    ASSERT_TRUE(run.Started());
    run.WaitForText("Line 1:");
    std::ifstream in(pid);
    pid_t p = 0;
    in >> p;
    ASSERT_GT(p, 0);
    ::kill(p, SIGTERM);
    ExpectRestored(run, "143");
  }
  Tmux t(80, 25, Script("view " + Quote(file_)));
  t.WaitForText("Line 1:");
  t.Send("'C-\\'");
  ExpectRestored(t, "131");
}

// Ctrl+Z gives the terminal back while fnrun is stopped; after fg, fnrun
// takes it again and the whole page is back.
TEST_F(ViewerOnTerminal, CtrlZAndFgBringThePageBack) {
  // A shell with job control around fnrun, which waits for a line once
  // fnrun has stopped and then brings it back.
  const std::string script = std::string("set -m; ") + FNRUN_PATH + " view " + Quote(file_) +
                             "; echo fnrun-stopped; read line; fg; echo fnrun-exit=$?; "
                             "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo -e isig "
                             "-e -icanon -e -echo -e -isig | tr '\\n' ' '; echo; sleep 600";
  Tmux t(80, 25, script);
  ASSERT_TRUE(t.Started());
  const std::string want = RightTrimmed(Headless({"--keys", "Esc", "--dump", "-", "view", file_}));
  ASSERT_EQ(t.WaitForScreen(want), want);
  t.Send("C-z");
  const std::string away = t.WaitForText("fnrun-stopped");
  EXPECT_EQ(away.find("Line 1:"), std::string::npos) << away;
  t.Send("Enter");
  EXPECT_EQ(t.WaitForScreen(want), want);
  t.Send("Escape");
  ExpectRestored(t, "0");
}

TEST(FnrunOnTerminal, StatementThatOnlyAnswersPrintsWithoutTakingOver) {
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  Tmux t(80, 25, Script(Quote("FNDOC(\"11\")") + " " + Quote("FNRDOC(\"CR\")")));
  ASSERT_TRUE(t.Started());
  const std::string screen = t.WaitForText("fnrun-exit=");
  // Printed on the shell's own screen, not on an alternate one left behind.
  EXPECT_EQ(screen.rfind("\"CR\"\n\"11\"\nfnrun-exit=0", 0), 0u) << screen;
}

TEST(FnrunOnTerminal, PictureShowsInHalfBlocksUntilAKey) {
  if (ProgramRun::Table().Find("GRAPHICS") == nullptr)
    GTEST_SKIP() << "GRAPHICS is not built in yet";
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  Tmux t(80, 25, Script("picture"));
  ASSERT_TRUE(t.Started());
  const std::string screen = t.WaitForText("\u2580");
  EXPECT_NE(screen.find("\u2580"), std::string::npos) << screen;
  t.Send("Space");
  ExpectRestored(t, "0");
}

// As a pager: the text comes on standard input, the keys from the terminal.
TEST(FnrunOnTerminal, ViewOfStandardInputTakesItsKeysFromTheTerminal) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in yet";
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  Tmux pager(80, 25,
             std::string("printf 'piped line one\\n' | ") + FNRUN_PATH +
                 " view -; echo fnrun-exit=$?; sleep 600");
  ASSERT_TRUE(pager.Started());
  const std::string screen = pager.WaitForText("piped line one");
  EXPECT_NE(screen.find("standard input"), std::string::npos) << screen;
  pager.Send("Escape");
  const std::string after = pager.WaitForText("fnrun-exit=");
  EXPECT_NE(after.find("fnrun-exit=0"), std::string::npos) << after;
}

// The real terminal's handlers and the private folder's: SIGTERM while the
// demo shows its picture removes the folder and gives the terminal back.
TEST(FnrunOnTerminal, ASignalDuringTheDemoRemovesItsFolder) {
  if (ProgramRun::Table().Find("GRAPHICS") == nullptr)
    GTEST_SKIP() << "GRAPHICS is not built in yet";
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  const fs::path tmp = fs::temp_directory_path() / ("fnlib-e2e-tmp-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  Tmux t(80, 25, "export TMPDIR=" + Quote(tmp.string()) + "; " + Script("", tmp / "pid"));
  ASSERT_TRUE(t.Started());
  t.WaitForText("\u2580");
  std::ifstream pidFile(tmp / "pid");
  pid_t p = 0;
  pidFile >> p;
  ASSERT_GT(p, 0);
  int made = 0;
  for (const auto& e : fs::directory_iterator(tmp)) made += e.path().filename() != "pid";
  EXPECT_EQ(made, 1) << "the demo's folder";
  ::kill(p, SIGTERM);
  ExpectRestored(t, "143");
  int left = 0;
  for (const auto& e : fs::directory_iterator(tmp)) left += e.path().filename() != "pid";
  EXPECT_EQ(left, 0);
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

// The first page written whole, then cells written, left as they were and
// the cursor moved away from them: each later cell still lands where the
// page has it, the cursor shows on the last row
// too, code page 437's letters reach the terminal as UTF-8, and a 256-colour
// terminal gets the PC's grey from its grey ramp.
TEST(FnrunOnTerminal, CellsCursorAndColoursAreWhereThePageHasThem) {
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  const std::string statements =
      Quote("@ 0,0 SAY \"start\"") + " " + Quote("@ 3,0 SAY \"xxxx\"") + " " +
      Quote("@ 7,0 SAY \"    \"") + " " +
      Quote("@ 3,4 SAY \"Q\"") + " " + Quote("@ 10,0 SAY \"caf\u00e9 \u00bd \u00f1 \u00dc \u00a3\"") +
      " " + Quote("@ 24,70 SAY \"last row\"") + " " + Quote("SOUND(440,9000)");
  Tmux t(80, 25, "export TERM=tmux-256color; " + Script("--quiet " + statements));
  ASSERT_TRUE(t.Started());
  const std::string screen = t.WaitForText("last row");
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 25u) << screen;
  EXPECT_EQ(rows[0], "start");
  EXPECT_EQ(rows[3], "xxxxQ");
  EXPECT_EQ(rows[7], "");
  EXPECT_EQ(rows[10], "caf\u00e9 \u00bd \u00f1 \u00dc \u00a3");
  EXPECT_EQ(rows[24], std::string(70, ' ') + "last row");
  EXPECT_EQ(t.WaitForCursor("78,24,1"), "78,24,1") << "after the SAY on the last row";
  const auto cells = t.Cells();
  ASSERT_GT(cells.size(), 3u);
  ASSERT_GT(cells[3].size(), 4u);
  EXPECT_EQ(cells[3][4].glyph, "Q");
  EXPECT_EQ(cells[3][4].fg, 248) << "light grey, #aaaaaa: the ramp's #a8a8a8";
  EXPECT_EQ(cells[3][4].bg, 16);
}

// An 80 x 25 window is all in once its last cell has its colours.
bool AllDrawn(const std::vector<std::vector<test::WindowCell>>& cells) {
  return cells.size() >= 25 && cells[24].size() >= 80 && cells[24][79].bg >= 0;
}

// A sixteen-colour terminal (a description of the test's own) shows the
// picture's bright colours as bright backgrounds, not dim ones.
TEST(FnrunOnTerminal, BrightBackgroundsOnASixteenColourTerminal) {
  if (ProgramRun::Table().Find("GRAPHICS") == nullptr)
    GTEST_SKIP() << "GRAPHICS is not built in yet";
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  test::PrivateTerminfo terminfo;
  ASSERT_TRUE(terminfo.Made()) << "tic is needed for this test";
  Tmux t(80, 25,
         "export TERMINFO=" + Quote(terminfo.Dir()) + " TERM=fnlib-test; " + Script("picture"));
  ASSERT_TRUE(t.Started());
  std::set<int> backgrounds, foregrounds;
  for (const auto& row : t.WaitForCells(AllDrawn))
    for (const auto& cell : row) {
      backgrounds.insert(cell.bg);
      if (cell.glyph == "\u2580") foregrounds.insert(cell.fg);
    }
  // Black, and light cyan, light magenta and white in ANSI's order.
  const std::set<int> picture = {0, 13, 14, 15};
  EXPECT_TRUE(std::includes(picture.begin(), picture.end(), backgrounds.begin(), backgrounds.end()))
      << testing::PrintToString(backgrounds);
  EXPECT_GE(backgrounds.size(), 3u) << testing::PrintToString(backgrounds);
  EXPECT_TRUE(std::includes(picture.begin(), picture.end(), foregrounds.begin(), foregrounds.end()))
      << testing::PrintToString(foregrounds);
  t.Send("Space");
  ExpectRestored(t, "0");
}

// A mode 6 page (640 x 200, a bit a pixel) in half blocks: two lines of
// pixels in four stay visible, and the half row below the picture's last
// one, 25 rows giving an odd number of them, is black.
TEST(FnrunOnTerminal, AModeSixPictureKeepsThinLinesInHalfBlocks) {
  ASSERT_TRUE(HaveTmux()) << "tmux is needed for these tests";
  std::string lit;
  for (int i = 0; i < 80; ++i) lit += "\u00a0";  // FFh: eight pixels lit
  Tmux t(80, 25,
         "export TERM=tmux-256color; " +
             Script("--mode 6 --quiet " + Quote("@ 0,0 SAY \"" + lit + "\"") + " " +
                    Quote("SOUND(440,9000)")));
  ASSERT_TRUE(t.Started());
  const auto cells = t.WaitForCells(AllDrawn);
  ASSERT_GE(cells.size(), 25u);
  // Scan lines 0 and 2, from the SAY on row 0: the top row's upper halves.
  int white = 0, first = 80, last = -1;
  for (int c = 0; c < static_cast<int>(cells[0].size()); ++c) {
    const auto& cell = cells[0][c];
    const bool upperWhite = (cell.glyph == "\u2580" && cell.fg == 231) ||
                            (cell.glyph == " " && cell.bg == 231);
    if (!upperWhite) continue;
    ++white;
    first = std::min(first, c);
    last = std::max(last, c);
  }
  EXPECT_GE(white, 20);
  EXPECT_LT(first, 15) << "the picture's left, from column 7";
  EXPECT_GT(last, 64) << "the picture's right, to column 72";
  for (int r = 1; r < 25; ++r)
    for (const auto& cell : cells[r]) {
      EXPECT_EQ(cell.glyph, " ") << "row " << r;
      EXPECT_EQ(cell.bg, 16) << "row " << r;
    }
}

}  // namespace
}  // namespace fn::fnrun
