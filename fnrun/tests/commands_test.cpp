// SPDX-License-Identifier: MIT
// fnrun for people: its commands, its options and when it takes the
// terminal over, with a stand-in terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fnrun/commands.h"
#include "fnrun/fnrun.h"
#include "fnrun/tests/run_main.h"
#include "host/host_pc.h"
#include "host/tests/fake_console.h"
#include "program/program_run.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

// The routine table gives null for a name this build lacks, so a test can ask by name whether to
// run or to step aside.
bool Built(const char* name) { return ProgramRun::Table().Find(name) != nullptr; }

// A terminal that answers every wait with Esc and notes what was printed
// when it was given back.
class StandInTerminal : public host::FakeConsole {
 public:
  // The stream is borrowed, so it has to outlive the terminal, and it must be the one handed to
  // Main for the note in Restore to mean anything. With the default null nothing is noted.
  explicit StandInTerminal(std::ostringstream* out = nullptr) : out_(out) { mouse = false; }
  std::string printedAtRestore = "(never restored)";
  // Showing the page before answering means that a key wait leaves at least one Show behind, which
  // the tests read back through shows.
  Key WaitKey(ModelPc& pc) override {
    Show(pc);
    return Key{0x1B, 0x01, false};
  }
  // The output is copied before the base class gives the terminal back, and just while it is
  // active, so a Restore on an inactive terminal leaves an earlier note as it was.
  void Restore() override {
    if (active && out_ != nullptr) printedAtRestore = out_->str();
    FakeConsole::Restore();
  }

 private:
  std::ostringstream* out_;
};

// Both streams are compared whole, so a changed quote mark or line end fails. FNRDOC undoes FNDOC
// here: "11" gives "CR", and "CR" gives "11" again. With --tones - the output still holds just the
// result, because FNLDDOC sounds nothing.
TEST(FnrunLines, ExistingCommandLinesPrintAsBefore) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"FNDOC(\"11\")", "FNRDOC(\"CR\")"}, 0, "\"CR\"\n\"11\"\n", ""},
      {{"--tones", "-", "FNLDDOC(\"16\")"}, 0, "\"22\"\n", ""},
      {{"--dos-version", "3.30", "FNDOC(\"UL\")"}, 0, "\"UL\"\n", ""},
      {{"NOPE()"}, 2, "", "fnrun: unknown routine NOPE in: NOPE()\n"},
      {{"--mode", "9", "FNDOC(\"11\")"},
       2,
       "",
       "fnrun: --mode takes a whole number from 0 to 7, not '9'\n"},
      {{"--bogus"}, 2, "", "fnrun: unknown option --bogus (see fnrun --help)\n"},
      {{"--keys"}, 2, "", "fnrun: --keys needs a value\n"},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

// The whole error text is pinned, down to the offending argument in quotes. The drive and speed
// cases put a valid command after the bad option, so the complaint can come from nothing but the
// option.
TEST(FnrunLines, BadCommandsAndNewOptionsGetOneLine) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      // Each says its thing once: no "fnrun: fnrun", no "see --help" after
      // a suggestion of --help.
      {{"view"}, "fnrun: view needs a FILE\n"},
      {{"view", ""}, "fnrun: view needs a FILE, not an empty name\n"},
      {{"view", "a", "b"}, "fnrun: view takes one FILE, not 'b'\n"},
      {{"picture", "x"}, "fnrun: picture takes no argument, not 'x'\n"},
      {{"--hlep"}, "fnrun: unknown option --hlep (did you mean --help?)\n"},
      {{"--drive", "1=/tmp", "codes"},
       "fnrun: --drive takes X=DIR, a drive letter and an existing directory, not '1=/tmp'\n"},
      {{"--drive", "D=/no/such/dir", "codes"},
       "fnrun: --drive takes X=DIR, a drive letter and an existing directory, not "
       "'D=/no/such/dir'\n"},
      {{"--speed", "fast", "codes"},
       "fnrun: --speed takes a whole number from 1000 to 1000000000, not 'fast'\n"},
      {{"--quiet=yes", "codes"}, "fnrun: --quiet takes no value\n"},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun(c.args);
    EXPECT_EQ(r.status, kBadInput) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    // Standard output has to stay empty: with "codes" on the line, a table printed here would mean
    // the command ran in spite of the bad option.
    EXPECT_EQ(r.out, "") << c.args[0];
  }
}

// An empty argument list stands for the demo, which needs GRAPHICS first. Because of that case the
// checks below carry no c.args[0] message, as there is no first element to print.
TEST(FnrunCommands, ARoutineNotBuiltInFailsWithOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* missing;
  } cases[] = {
      {{"view", "x.txt"}, "FNVIEW"},
      {{"picture"}, "GRAPHICS"},
      {{}, "GRAPHICS"},
  };
  for (const auto& c : cases) {
    if (Built(c.missing)) continue;  // checked while the routine is absent
    StandInTerminal t;
    const Result r = Fnrun(c.args, &t);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.err, std::string("fnrun: routine ") + c.missing + " is not built in\n");
    EXPECT_EQ(t.shows, 0);  // the terminal was never touched
  }
}

// One heading and ten codes make the 11 rows. The samples are the first code, one from the middle
// and "UL", which FNDOC and FNRDOC leave as it is while FNREV turns it into "99".
TEST(FnrunCommands, CodesTabulatesTheFourRoutines) {
  const Result r = Fnrun({"codes"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // This has to stop the test on a mismatch, since the lines below index up to rows[10].
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0], "Code  FNDOC  FNRDOC  FNREV  FNLDDOC");
  EXPECT_EQ(rows[1], "\"11\"  \"CR\"   \"11\"    \"88\"   \"23\"");
  EXPECT_EQ(rows[6], "\"16\"  \"PJ\"   \"16\"    \"02\"   \"22\"");
  EXPECT_EQ(rows[10], "\"UL\"  \"UL\"   \"UL\"    \"99\"   \"UL\"");
}

TEST(FnrunTerminal, TakenOverOnlyWhenAStatementDrawsAndResultsWaitForIt) {
  {
    std::ostringstream out, err;
    StandInTerminal t(&out);
    // Main is called directly rather than through Fnrun because the terminal must hold the very
    // stream that results are printed to. FNDOC draws nothing, so its result goes straight out and
    // the terminal is left alone.
    EXPECT_EQ(Main({"FNDOC(\"11\")"}, out, err, &t), 0);
    EXPECT_EQ(t.shows, 0);
    EXPECT_EQ(out.str(), "\"CR\"\n");
  }
  {
    std::ostringstream out, err;
    StandInTerminal t(&out);
    EXPECT_EQ(Main({"FNDOC(\"11\")", "@ 1, 1 SAY \"Hello\"", "FNDOC(\"12\")"}, out, err, &t), 0);
    EXPECT_GE(t.shows, 1);
    EXPECT_FALSE(t.active);
    // CR came before the screen was taken; CP waited until it was given back.
    EXPECT_EQ(t.printedAtRestore, "\"CR\"\n");
    // After the run both results are there in statement order, so holding the second one back
    // neither loses nor reorders it.
    EXPECT_EQ(out.str(), "\"CR\"\n\"CP\"\n");
  }
}

// A terminal is offered each time, yet any one of these options is enough to keep the run off it,
// even though the statement draws.
TEST(FnrunTerminal, ScriptedOptionsRunHeadless) {
  for (const char* option : {"--keys", "--dump", "--attrs", "--tones", "--headless"}) {
    StandInTerminal t;
    std::vector<std::string> args = {option};
    // The options differ in what follows them: --keys wants key names, --headless wants nothing,
    // and the other three want a file, for which /dev/null swallows the text. So --dump becomes:
    // --dump /dev/null, then the SAY statement.
    if (std::string(option) == "--keys") args.push_back("Esc");
    if (std::string(option) != "--keys" && std::string(option) != "--headless")
      args.push_back("/dev/null");
    args.push_back("@ 1, 1 SAY \"Hello\"");
    const Result r = Fnrun(args, &t);
    EXPECT_EQ(r.status, 0) << option << r.err;
    EXPECT_EQ(t.shows, 0) << option;
  }
}

TEST(FnrunOutputs, WavWithoutTonesIsAnEmptyWaveFile) {
  // The process id in the name keeps test programs running side by side from writing the same
  // file.
  const fs::path wav =
      fs::temp_directory_path() / ("fnrun_empty_" + std::to_string(::getpid()) + ".wav");
  const Result r = Fnrun({"--wav", wav.string(), "FNDOC(\"11\")"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream f(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // FNDOC sounds nothing, so the file is the 44-byte RIFF header with no samples after it. It is
  // still a well-formed wave file, not a missing or zero-length one.
  EXPECT_EQ(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  f.close();  // an open file cannot be removed on Windows
  fs::remove(wav);
  // The command line is well formed and just the writing can't succeed, hence kFailed and not
  // kBadInput.
  EXPECT_EQ(Fnrun({"--wav", "/no/such/dir/x.wav", "FNDOC(\"11\")"}).status, kFailed);
}

TEST(FnrunCommands, ViewerFrameHasATitleAndTheKeys) {
  struct Case {
    uint8_t mode;
    int titleRow, helpRow;
  };
  // Modes 3 and 7 keep the keys on the last row, 24. Mode 1, with 40 columns, has them on row 3,
  // right above the viewer's window.
  for (const Case c : {Case{3, 1, 24}, Case{7, 1, 24}, Case{1, 1, 3}}) {
    host::HostSettings s;
    s.model.mode = c.mode;
    host::HostPc pc(s);
    DrawViewerTitleRows(pc, "LEDGER.TXT");
    std::string title, help;
    for (int col = 0; col < pc.Columns(); ++col) {
      title += static_cast<char>(pc.CharAt(c.titleRow, col));
      help += static_cast<char>(pc.CharAt(c.helpRow, col));
    }
    // rfind with a start position of 0 can match nowhere but at the beginning, so this is a test
    // for a prefix. The padding after it is not checked.
    EXPECT_EQ(title.rfind(" LEDGER.TXT ", 0), 0u) << int(c.mode);
    EXPECT_EQ(help.rfind(" Esc Q close", 0), 0u) << int(c.mode);
    EXPECT_EQ(pc.AttrAt(c.helpRow, 0), 0x70);
    // The viewer's window (from byte 480) is left alone.
    const int origin = 480 / (pc.Columns() * 2);
    // With 80 columns the keys sit below the window, so the limit is the screen's 25 rows. With 40
    // columns they must end above the window: row 3 is less than 6.
    EXPECT_LT(c.helpRow, origin == 3 ? 25 : origin);
    EXPECT_EQ(pc.CharAt(origin, 0), ' ');
    EXPECT_EQ(pc.AttrAt(origin, 0), 0x07);
  }
}

TEST(FnrunCommands, SampleReportIsTheShippedFile) {
  // Read in binary, so that line ends are compared byte for byte. The text built into the program
  // and the file in samples must change together.
  std::ifstream f(fs::path(FNLIB_SOURCE_DIR) / "samples" / "report.txt", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty and stops here, before the comparison.
  ASSERT_GT(file.size(), 10240u);  // more than one buffer of the viewer
  EXPECT_EQ(SampleReport(), file);
}

// --- With the viewer built in ---

class WithViewer : public ::testing::Test {
 protected:
  // A skip leaves SetUp at once, before dir_ is set. The test body is then passed over, but
  // TearDown still runs.
  void SetUp() override {
    if (!Built("FNVIEW")) GTEST_SKIP() << "FNVIEW is not built in yet";
    dir_ = fs::temp_directory_path() / ("fnrun_view_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form doesn't throw, so a directory that is absent or can't be removed doesn't
    // fail the test. After a skip dir_ is empty and there is nothing to remove.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// The title shows the path as the user wrote it, its characters those of
// the PC's screen: "Über ░" in code page 437, not its UTF-8 bytes.
TEST_F(WithViewer, TheTitleShowsAPathBeyondAsciiAsTyped) {
  // Paths made from UTF-8 and given to fnrun as UTF-8, on every host.
  const fs::path folder = dir_ / fs::path(u8"\u00DCber \u2591");
  fs::create_directories(folder);
  const fs::path file = folder / fs::path(u8"caf\u00E9.txt");
  std::ofstream(file) << "a line\r\n";
  const std::u8string utf8 = file.u8string();
  // The UTF-8 bytes are copied one by one into a plain string. Using file.string() instead would
  // give the host's own encoding, which on Windows need not be UTF-8.
  const std::string path(utf8.begin(), utf8.end());
  const Result r = Fnrun({"--keys", "Esc", "--dump", "-", "view", path});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(r.out);
  std::string row;
  std::getline(rows, row);
  // The second read replaces the first on purpose: row 0 of the dump is dropped and row 1 holds
  // the title.
  std::getline(rows, row);
  EXPECT_EQ(row.rfind(" " + path, 0), 0u) << row;
}

TEST_F(WithViewer, ViewsAFileOutsideDriveCThroughADriveOfItsOwn) {
  std::ofstream(dir_ / "Outside.txt") << "first line\r\nsecond line\r\n";
  fs::create_directories(dir_ / "c");
  // The root for drive C is the empty folder "c", and the file lies beside it, so no path on drive
  // C can reach it.
  const Result r = Fnrun({"--root", (dir_ / "c").string(), "--keys", "Esc", "--dump", "-", "view",
                          (dir_ / "Outside.txt").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(r.out);
  std::vector<std::string> row;
  for (std::string l; std::getline(rows, l);) row.push_back(l);
  // Exactly the 25 screen rows: the view command prints no result line of its own, unlike a call
  // to FNVIEW.
  ASSERT_EQ(row.size(), 25u);
  EXPECT_EQ(row[1].rfind(" " + (dir_ / "Outside.txt").string(), 0), 0u) << row[1];
  // The file's text starts on row 3, which is byte 480 of an 80-column page.
  EXPECT_EQ(row[3].rfind("first line", 0), 0u) << row[3];
  EXPECT_EQ(row[4].rfind("second line", 0), 0u) << row[4];
  EXPECT_EQ(
      Fnrun({"--keys", "Esc", "view", (dir_ / "missing.txt").string()}).err,
      "fnrun: cannot view " + (dir_ / "missing.txt").string() + ": no such file or directory\n");
}

TEST_F(WithViewer, WavHoldsTheViewersBeeps) {
  std::ofstream(dir_ / "short.txt") << "a short file\n";
  const fs::path wav = dir_ / "beeps.wav";
  const Result r = Fnrun({"--keys", "Up Esc", "--tones", "-", "--wav", wav.string(), "view",
                          (dir_ / "short.txt").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream f(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  // Every beep of --tones is in it, 12.6 ms each, with the key waits' gaps.
  size_t beeps = 0;
  // Each beep is found in the tone list by its counter value. Searching again from at + 1 moves
  // past the last match, so the loop ends.
  for (size_t at = r.out.find("counter=256"); at != std::string::npos;
       at = r.out.find("counter=256", at + 1))
    ++beeps;
  ASSERT_GE(beeps, 3u);
  // After the 44-byte header come 16-bit samples, 48000 a second, so two bytes make one sample.
  // Three beeps of 12.6 ms are 37.8 ms, or about 1814 samples.
  const double seconds = (bytes.size() - 44) / 2 / 48000.0;
  EXPECT_GE(seconds, beeps * 0.0126 - 0.001);
  // The two keys, Up and Esc, allow for two waits at most, each adding up to kKeyWaitGap of
  // silence. The millisecond either way takes up rounding.
  EXPECT_LE(seconds, beeps * 0.0126 + 2 * host::kKeyWaitGap + 0.001);
}

TEST_F(WithViewer, DemoEndsInTheViewerOnTheSampleReport) {
  if (!Built("GRAPHICS") || !Built("FNWINDOW"))
    GTEST_SKIP() << "the demo's routines are not built in yet";
  const Result r = Fnrun({"--keys", "Space Esc", "--dump", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("REPORT.TXT (the sample report)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("SAMPLE TRADERS"), std::string::npos) << r.out;
  // The demo's working folder is named after the process id. Fnrun runs inside this process, so
  // getpid gives the same name here, and the folder must be gone by the time the run returns.
  EXPECT_FALSE(
      fs::exists(fs::temp_directory_path() / ("fnrun-demo-" + std::to_string(::getpid()))));
}

// A terminal that keeps the text page and its colours as each Show gave them.
class PageKeeper : public host::FakeConsole {
 public:
  struct Page {
    std::vector<std::string> text;  // the code page's bytes, a row a string
    std::vector<std::vector<uint8_t>> attrs;
  };
  std::vector<Page> pages;
  // The page is copied cell by cell because pc goes on changing after Show returns. Keeping code
  // page bytes, not UTF-8, makes a string index equal to a screen column.
  void Show(ModelPc& pc) override {
    FakeConsole::Show(pc);
    Page p;
    for (int r = 0; r < 25; ++r) {
      std::string row;
      std::vector<uint8_t> attrs;
      for (int c = 0; c < pc.Columns(); ++c) {
        row += static_cast<char>(pc.CharAt(r, c));
        attrs.push_back(pc.AttrAt(r, c));
      }
      p.text.push_back(row);
      p.attrs.push_back(attrs);
    }
    pages.push_back(std::move(p));
  }
};

// On a terminal the demo's window slides over the application's desktop: a
// menu in a double box, its items a width apiece, the fifth one lit.
TEST(FnrunCommands, TheDemosDesktopAsTheTerminalShowsIt) {
  // FNVIEW is needed as well, although just the desktop is checked, since the demo goes on into
  // the viewer.
  if (!Built("GRAPHICS") || !Built("FNWINDOW") || !Built("FNVIEW"))
    GTEST_SKIP() << "the demo's routines are not built in yet";
  PageKeeper terminal;
  terminal.keys = {Key{' ', 0x39, false}, Key{0x1B, 0x01, false}};
  const Result r = Fnrun({}, &terminal);
  ASSERT_EQ(r.status, kOk) << r.err;
  const PageKeeper::Page* desktop = nullptr;
  // There is no break, so the last page with this bottom row wins. The pointer stays good because
  // no page is added once Fnrun has returned.
  for (const auto& p : terminal.pages)
    if (p.text[24].rfind(" fnlib demo: ", 0) == 0) desktop = &p;
  ASSERT_NE(desktop, nullptr) << "the desktop was never shown";
  const std::string line(22, '\xCD'), blank(22, ' ');
  // Columns 2 to 27 make 26 cells: a shade, a corner, 22 line pieces, a corner and a shade.
  EXPECT_EQ(desktop->text[2].substr(2, 26), "\xB0\xC9" + line + "\xBB\xB0");
  EXPECT_EQ(desktop->text[12].substr(2, 26), "\xB0\xC8" + line + "\xBC\xB0");
  const char* items[] = {"Vouchers", "Ledgers", "Cash book", "Bank book", "Trial balance",
                         "Reports", "Quit"};
  for (int row = 3; row <= 11; ++row) {
    std::string inside = blank;
    // Seven items fill rows 4 to 10, with a blank row above and below. A name starts two cells
    // inside the box, so "Vouchers" is at row 4, column 6.
    if (row >= 4 && row <= 10) inside.replace(2, std::strlen(items[row - 4]), items[row - 4]);
    EXPECT_EQ(desktop->text[row].substr(3, 24), "\xBA" + inside + "\xBA") << row;
    for (int c = 3; c <= 26; ++c) {
      // Row 8 is items[4], "Trial balance". The bar covers the 22 inner columns, 4 to 25, and
      // leaves the box's sides at 3 and 26 in 0x1F.
      const bool lit = row == 8 && c >= 4 && c <= 25;
      EXPECT_EQ(desktop->attrs[row][c], lit ? 0x70 : 0x1F) << row << "," << c;
    }
    // Columns 2 and 27 lie just outside the box and must keep the desktop's own colour.
    EXPECT_EQ(desktop->attrs[row][2], 0x17) << row;
    EXPECT_EQ(desktop->attrs[row][27], 0x17) << row;
  }
  for (int c = 0; c < 80; ++c) {
    EXPECT_EQ(desktop->attrs[0][c], 0x70) << c;
    EXPECT_EQ(desktop->attrs[24][c], 0x70) << c;
    EXPECT_EQ(desktop->text[1][c], '\xB0') << c;
    EXPECT_EQ(desktop->attrs[1][c], 0x17) << c;
  }
  EXPECT_EQ(desktop->text[0].rfind(" SAMPLE TRADERS  \xB3  Accounts 1993-94", 0), 0u);
}

}  // namespace
}  // namespace fn::fnrun
