// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/testing/temp_dir.h"
#include "fnrun/fnrun.h"
#include "fnrun/options.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

// Runs fnrun's Main in the test's own process and checks its exit status and printed text, for
// statements read from a script file and for options given beside statements. RunScript and
// RunWith each build a temporary folder, pass it as --root and return only after Main has
// finished, so the folder outlasts the run it serves. Results come back by value, and a test that
// needs a file afterwards must keep it in a folder of its own. Utf16File supplies the encoded
// scripts that must give the same output as their UTF-8 form.
Result RunScript(const std::string& text, std::vector<std::string> options = {}) {
  test::TempDir dir("fnrun-script");
  dir.Write("RUN.TXT", text);
  dir.Write("REPORT.TXT", "first line\nsecond line\n");
  options.insert(options.end(),
                 {"--root", dir.Path().string(), "--script", (dir.Path() / "RUN.TXT").string()});
  return Fnrun(options);
}

std::string Blank80() { return std::string(80, ' '); }

TEST(Script, RunsStatementsSkippingBlankAndStarredLinesWithCrLfOrLf) {
  // The SAY fills columns 0 to 12 of row 2. Counting left from column 13, "12.50" and the two
  // blanks before it make 7, and the colon ends the field.
  Result r = RunScript(
      "* document codes\r\nFNDOC(\"11\")\r\n\r\n   * indented comment\n@ 2,0 SAY \"Total:  "
      "12.50\"\nFNIL(2, 13)\n");
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out, "\"CR\"\n7\n");  // blanks count as numeric-field characters
}

TEST(Script, DumpPrintsRowsAsLiteralsAndAttrsInHex) {
  // A text with a double quote in it is written in single quotes.
  Result r = RunScript("@ 0,0 SAY 'A\\\"'\n@ 24,79 SAY \"\xC9\"\nDUMP\nATTRS\n");
  ASSERT_EQ(r.status, kOk) << r.err;
  // DUMP gives 25 lines and ATTRS 25 more, so got[24] is the last text row, got[25] the first
  // attribute row and got[49] the last.
  std::istringstream lines(r.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 50u);
  // The text is three characters, A, a backslash and a double quote, so 77 blanks complete the
  // row. The backslash and the quote are both escaped in hex.
  EXPECT_EQ(got[0], "\"A\\x5C\\x22" + std::string(77, ' ') + "\"");
  EXPECT_EQ(got[1], "\"" + Blank80() + "\"");
  EXPECT_EQ(got[24], "\"" + std::string(79, ' ') + "\\xC9\"");
  std::string sevens;
  for (int i = 0; i < 80; ++i) sevens += "07";
  EXPECT_EQ(got[25], sevens);
  EXPECT_EQ(got[49], sevens);
}

TEST(Script, KeysAreTypedFromThenOn) {
  // The first viewing uses up both keys, Esc ending it. The second then stops the run with
  // kNoMoreKeys and prints no answer.
  Result r = RunScript("KEYS S-PgUp Esc\nFNVIEW(\"REPORT.TXT\")\nFNVIEW(\"REPORT.TXT\")\n");
  EXPECT_EQ(r.status, kNoMoreKeys);
  EXPECT_EQ(r.out, ".T.\n");  // the second viewing finds no key left
  // A KEYS line between the viewings supplies the second one, and Q ends it as Esc does.
  EXPECT_EQ(RunScript("KEYS Esc\nFNVIEW(\"REPORT.TXT\")\nKEYS Q\nFNVIEW(\"REPORT.TXT\")\n").out,
            ".T.\n.T.\n");
}

TEST(Script, DosStringOutputStandsInFrontOfTheAnswer) {
  Result r = RunScript("FNVIEW(\"REPORT.TXT\")\nDOSVER()\n", {"--mode", "4"});
  EXPECT_EQ(r.status, kOk) << r.err;
  // No line end comes between the message and .F., and the .F. neither stops the script nor
  // changes the exit status.
  EXPECT_EQ(r.out, "UNSUPPORTED VIDEO MODE.F.\n5\n");
}

// Text as UTF-16 with its byte-order mark, in either byte order.
std::string Utf16File(const std::u32string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  const auto put = [&](char32_t unit) {
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    // The braces build a string of exactly two chars, so the zero byte in each ASCII unit is kept.
    bytes += little ? std::string{lo, hi} : std::string{hi, lo};
  };
  for (char32_t c : text) {
    if (c < 0x10000) {
      put(c);
    } else {
      // Beyond FFFFh a character becomes a surrogate pair, high half first in either byte order.
      // For U+1D11E the remainder is D11Eh: its top bits, 34h, give D834h, and its low ten, 11Eh,
      // give DD1Eh.
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

TEST(Script, AUtf16FileWithItsMarkRunsAsTheSameTextInUtf8) {
  // A character beyond the BMP (two UTF-16 units) in a comment, code page
  // 437's letters and lines in a screen's text, CR LF line ends.
  const std::u32string text =
      U"* \U0001D11E clef\r\n@ 0,0 SAY \"\u00E9\u2554\u00DC\"\r\nFNCURCHR(0,1)\r\nDUMP\r\n";
  const std::string utf8 =
      "* \xF0\x9D\x84\x9E clef\r\n@ 0,0 SAY "
      "\"\xC3\xA9\xE2\x95\x94\xC3\x9C\"\r\nFNCURCHR(0,1)\r\nDUMP\r\n";
  const Result plain = RunScript(utf8);
  ASSERT_EQ(plain.status, kOk) << plain.err;
  EXPECT_EQ(plain.out.substr(0, 7), "\"\\xC9\"\n");  // code page 437's top-left corner
  for (bool little : {true, false}) {
    const Result r = RunScript(Utf16File(text, little));
    EXPECT_EQ(r.status, kOk) << r.err;
    EXPECT_EQ(r.out, plain.out) << (little ? "little" : "big") << " endian";
  }
  // A file of many lines, its pairs and lines cut at every place by the
  // reads.
  std::u32string lines;
  std::string expected;
  // Every third line is a comment, so 3000 lines give 2000 answers. Three lines take 10 + 24 + 24
  // bytes, which makes the file 58,002 bytes with its mark.
  for (int i = 0; i < 3000; ++i) {
    lines += i % 3 == 0 ? U"* \U0001F600\n" : U"FNDOC(\"11\")\n";
    if (i % 3 != 0) expected += "\"CR\"\n";
  }
  const Result many = RunScript(Utf16File(lines, true));
  EXPECT_EQ(many.status, kOk) << many.err;
  EXPECT_EQ(many.out, expected);
}

TEST(Script, ABadLineIsNamedAndNothingRuns) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"FNDOC(\"11\")\nNOSUCH()\n", "line 2: unknown routine NOSUCH"},
      {"KEYS Esc Hyper\n", "line 1: unknown key name Hyper"},
      {"DUMP now\n", "line 1: unexpected text after DUMP"},
      {"\n\n@ 1 SAY \"x\"\n", "line 3: expected @ ROW, COL SAY"},
  };
  for (const Case& c : cases) {
    Result r = RunScript(c.text);
    EXPECT_EQ(r.status, kBadInput) << c.text;
    EXPECT_EQ(r.out, "") << c.text;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

TEST(Script, RefusesStatementsBesideTheFileAndAMissingFile) {
  std::ostringstream out, err;
  EXPECT_EQ(Main({"--script", "/nonexistent/RUN.TXT"}, out, err), kBadInput);
  EXPECT_EQ(Main({"--script", "/nonexistent/RUN.TXT", "DOSVER()"}, out, err), kBadInput);
  EXPECT_EQ(out.str(), "");
}

// The root goes in front of the caller's arguments, so that options still come before statements.
// Each call has a new folder, so a directory made in one run cannot make FNMKDIR fail in the next.
Result RunWith(std::vector<std::string> args) {
  test::TempDir dir("fnrun-trace");
  dir.Write("SHORT.TXT", "one line\n");
  args.insert(args.begin(), {"--root", dir.Path().string()});
  std::ostringstream out, err;
  const int status = Main(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(Trace, EveryDosRequestWithItsAnswerAndEveryPortWriteInOrder) {
  Result r = RunWith({"--trace", "-", "--keys", "PgDn Esc", "FNVIEW(\"SHORT.TXT\")", "DOSVER()",
                      "FNMKDIR(\"NEW\")", "FNMKDIR(\"NEW\")", "SOUND(440, 1)"});
  ASSERT_EQ(r.status, kOk) << r.err;
  // The divisor goes to port 42 low byte first: 00 then 01 is 0100h, or 256. The writes to port 61
  // turn the speaker on and off again.
  const std::string beep = "OUT 43 B6\nOUT 42 00\nOUT 42 01\nOUT 61 33\nOUT 61 30\n";
  // Trace and results share standard output here, so each answer follows the requests that led to
  // it. The read returns 9, the length of "one line" with its line end. PgDn takes two key
  // requests, 00 and then its scan code 51, while Esc takes one. The second FNMKDIR finds the
  // directory there and gets error 05.
  EXPECT_EQ(r.out, "3D SHORT.TXT = 5\n42 5 0 = 0\n3F 5 10240 = 9\n" + beep + beep +
                       "07 = 00\n07 = 51\n07 = 1B\n" + beep +
                       "3E 5 = 0\n.T.\n"
                       "30 = 05\n5\n"
                       "39 NEW = 0\n.T.\n39 NEW = error 05\n.F.\n"
                       "OUT 42 30\nOUT 42 11\nOUT 61 33\nOUT 61 30\nNIL\n");
}

TEST(Trace, GoesToItsFileAndAnUnwritableFileIsAFailure) {
  // RunWith's own folder is local to it, so the trace goes to one that lasts until the file has
  // been read.
  test::TempDir dir("fnrun-trace-file");
  const std::string file = (dir.Path() / "trace.txt").string();
  Result r = RunWith({"--trace", file, "FNLANNUM()", "FNFILES(30)"});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out, "0\n0\n");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "DC = 00\n67 30 = 0\n");
  // /dev/full opens but refuses the data written to it, while the next path cannot be opened at
  // all. Both must end in kFailed.
  EXPECT_EQ(RunWith({"--trace", "/dev/full", "DOSVER()"}).status, kFailed);
  EXPECT_EQ(RunWith({"--trace", "/nonexistent/dir/trace.txt", "DOSVER()"}).status, kFailed);
}

// A plain name fails at every call, and name@N at the Nth alone: mkdir@2 lets the first and third
// FNMKDIR succeed. Repeated --fail options add up. A failed service shows in the answers, while
// the exit status stays kOk.
TEST(FailOption, AServiceFailsEveryTimeOrAtItsNthCall) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"--fail", "mkdir", "FNMKDIR(\"A\")", "FNMKDIR(\"B\")"}, ".F.\n.F.\n"},
      {{"--fail", "mkdir@2", "FNMKDIR(\"A\")", "FNMKDIR(\"B\")", "FNMKDIR(\"C\")"},
       ".T.\n.F.\n.T.\n"},
      {{"--fail", "chdir", "--fail", "rmdir", "FNMKDIR(\"A\")", "FNCHDIR(\"A\")", "FNRMDIR(\"A\")"},
       ".T.\n.F.\n.F.\n"},
      {{"--fail", "open", "FNVIEW(\"SHORT.TXT\")"}, ".F.\n"},
      {{"--fail", "handles@1", "FNFILES(30)", "FNFILES(30)"}, "8\n0\n"},
      // A failed first read leaves the viewer with no text; it still pages.
      {{"--fail", "read", "--keys", "Esc", "FNVIEW(\"SHORT.TXT\")"}, ".T.\n"},
  };
  for (const Case& c : cases) {
    Result r = RunWith(c.args);
    EXPECT_EQ(r.status, kOk) << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
  // Calls are counted from 1, the count must be a number and may not be left out after @, and
  // service names are case-sensitive.
  for (const char* bad : {"bogus", "open@0", "open@x", "read@", "Open"})
    EXPECT_EQ(RunWith({"--fail", bad, "DOSVER()"}).status, kBadInput) << bad;
}

TEST(DosVersionOption, MinorDigitsAreWrittenAsDosWritesThem) {
  // The major number is the low byte and the minor the high byte. A single minor digit counts as
  // tens, so 3.3 means 3.30, 3 + 30 * 256 = 7683, while 3.03 gives 771.
  EXPECT_EQ(DosVersionValue("3.3"), 3 + 30 * 256);
  EXPECT_EQ(DosVersionValue("3.30"), 3 + 30 * 256);
  EXPECT_EQ(DosVersionValue("3.03"), 3 + 3 * 256);
  EXPECT_EQ(DosVersionValue("6.22"), 6 + 22 * 256);
  EXPECT_EQ(DosVersionValue("5"), 5);
  EXPECT_THROW(DosVersionValue("3.300"), BadInput);
}

}  // namespace
}  // namespace fn::fnrun
