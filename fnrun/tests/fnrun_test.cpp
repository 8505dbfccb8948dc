// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/tests/fake_console.h"
#include "platform/testing/temp_dir.h"

#include "program/program_run.h"
#include "fnrun/fnrun.h"
#include "fnrun/keys.h"
#include "fnrun/statements.h"
#include "fnrun/tests/run_main.h"

namespace fn::fnrun {
namespace {

// Codes that aren't known have their own answers: FNRDOC gives "XX" for "ZZ", and FNLDDOC hands
// "1" back unchanged. In the second run a lower-case name, single quotes and inner spaces are
// accepted, while a missing or numeric argument gives two blanks.
TEST(Fnrun, CallsRoutinesInOrderAndPrintsLiterals) {
  Result r = Fnrun({"FNDOC(\"11\")", "FNRDOC(\"ZZ\")", "FNLDDOC(\"1\")", "FNREV(\"UL\")"});
  EXPECT_EQ(r.status, kOk);
  EXPECT_EQ(r.out, "\"CR\"\n\"XX\"\n\"1\"\n\"99\"\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Fnrun({"fndoc( '12' )", "FNDOC()", "FNDOC(11)"}).out, "\"CP\"\n\"  \"\n\"  \"\n");
}

// Either quote mark may enclose text, and the other kind may then stand inside it. Text that is
// valid UTF-8 is turned into code page bytes, so three box characters become C9 CD BB. The bytes
// C9 CD alone aren't valid UTF-8, as CD can't follow C9 there, and they are kept.
TEST(Fnrun, ParsesLiterals) {
  struct Case {
    const char* text;
    Value expected;
  } cases[] = {
      {"\"a,b\"", Value::Character("a,b")},
      {"'x\"y'", Value::Character("x\"y")},
      {"\"\"", Value::Character("")},
      {"12", Value::Integer(12)},
      {"-3", Value::Integer(-3)},
      {"+7", Value::Integer(7)},
      {"4.5", Value::Floating(4.5)},
      {"-0.25", Value::Floating(-0.25)},
      {".T.", Value::Logical(true)},
      {".f.", Value::Logical(false)},
      {"NIL", Value::Nil()},
      {"nil", Value::Nil()},
      {"\"╔═╗\"", Value::Character("\xC9\xCD\xBB")},   // UTF-8 typed: the PC's box drawing
      {"\"\xC9\xCD\"", Value::Character("\xC9\xCD")},  // bytes as they are
  };
  for (const Case& c : cases) {
    std::string e;
    auto v = ParseLiteral(c.text, &e);
    ASSERT_TRUE(v.has_value()) << c.text << ": " << e;
    EXPECT_EQ(*v, c.expected) << c.text;
  }
  // A number has to use up the whole text and has no exponent form, so "12x" and "1e5" both fail,
  // as does a sign without digits.
  for (const char* bad : {"", "abc", "1.2.3", "-", ".T", "\"open", "12x", "1e5"}) {
    std::string e;
    EXPECT_FALSE(ParseLiteral(bad, &e).has_value()) << bad;
  }
}

TEST(Fnrun, ParsesStatements) {
  std::string e;
  // The comma inside the quotes doesn't split the argument, and the gap between the next two
  // commas still counts as one, so there are three arguments and the 3 keeps its place.
  auto call = ParseStatement("FNDOC( \"1,1\" , , 3)", ProgramRun::Table(), &e);
  ASSERT_TRUE(call.has_value()) << e;
  const auto& c = std::get<CallStatement>(*call);
  EXPECT_STREQ(c.routine->name, "FNDOC");
  ASSERT_EQ(c.args.size(), 3u);
  EXPECT_EQ(c.args[0], Value::Character("1,1"));
  EXPECT_EQ(c.args[1], Value::Nil());  // left out
  EXPECT_EQ(c.args[2], Value::Integer(3));

  // SAY is found in lower case too, and the text is kept exactly, with its two spaces and its
  // comma.
  auto say = ParseStatement("@ 5,0 say \"Amount:  1,234.50\"", ProgramRun::Table(), &e);
  ASSERT_TRUE(say.has_value()) << e;
  const auto& s = std::get<SayStatement>(*say);
  EXPECT_EQ(s.row, 5);
  EXPECT_EQ(s.column, 0);
  EXPECT_EQ(s.text, "Amount:  1,234.50");

  // Each entry breaks one part of the grammar: missing brackets, text left over after the call, no
  // usable name, an unknown routine, a missing coordinate or SAY, text without quotes, or two
  // arguments with no comma.
  for (const char* bad :
       {"FNDOC", "FNDOC(", "FNDOC(\"1\"", "FNDOC(\"1\") x", "(1)", "NOSUCH()", "@ 5 SAY \"x\"",
        "@ 5,0 \"x\"", "@ a,0 SAY \"x\"", "@ 5,0 SAY 7", "FNDOC(1 2)", "123()"}) {
    EXPECT_FALSE(ParseStatement(bad, ProgramRun::Table(), &e).has_value()) << bad;
  }
  // The message is what counts here, so the returned value is dropped. It must name the routine
  // that wasn't found.
  ParseStatement("NOSUCH(1)", ProgramRun::Table(), &e);
  EXPECT_NE(e.find("NOSUCH"), std::string::npos);
}

TEST(Fnrun, SayWritesTheScreenAndDumpShowsIt) {
  Result r = Fnrun({"--dump", "-", "--attrs=-", "@ 2,3 SAY \"Hi\x01\"", "@ 24,78 SAY \"abc\""});
  EXPECT_EQ(r.status, kOk);
  std::istringstream lines(r.out);
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  // Both dumps go to standard output, 25 rows of text and then 25 rows of attributes. Screen row n
  // is therefore rows[n] and its colours are rows[25 + n]. SAY prints no result of its own.
  ASSERT_EQ(rows.size(), 50u);
  // Three blanks, two letters and the sign for byte 1 take six cells, which leaves 74 blanks of
  // the 80.
  EXPECT_EQ(rows[2], "   Hi\u263A" + std::string(74, ' '));
  EXPECT_EQ(rows[24], std::string(78, ' ') + "ab");  // clipped at the row's end
  EXPECT_EQ(rows[25 + 2].substr(0, 12), "070707070707");
  // Two hex digits for each of 80 cells.
  EXPECT_EQ(rows[25].size(), 160u);

  // COLOR: the text in the pair's attribute, the rest of the row untouched.
  r = Fnrun({"--dump", "-", "--attrs", "-", "@ 0,0 SAY \"a\" COLOR \"W+/B\"",
             "@ 0,1 SAY \"bc\" COLOR \"GR+/N\"", "@ 1,0 SAY \"d\" COLOR \"4/7\""});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_EQ(r.out.substr(0, 5), "abc  ");
  rows.clear();
  lines = std::istringstream(r.out);
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 50u);
  // An attribute is the background times 16 plus the foreground. W+/B is 15 on 1, or 1F, for "a";
  // GR+/N is 14 on 0, or 0E, for "b" and "c"; the fourth cell is still 07. The numeric pair 4/7
  // below gives 74.
  EXPECT_EQ(rows[25].substr(0, 8), "1F0E0E07");
  EXPECT_EQ(rows[26].substr(0, 4), "7407");
}

TEST(Fnrun, ForFortyColumnsTheDumpIsFortyWide) {
  Result r = Fnrun({"--mode", "1", "--dump", "-", "@ 0,0 SAY \"x\""});
  // One letter, 39 blanks and the line end make 41 characters, so a wider row would fail at the
  // last one.
  EXPECT_EQ(r.out.substr(0, 41), "x" + std::string(39, ' ') + "\n");
}

// The whole command line is checked before the first statement runs. The second case shows it: its
// first call is good and would print "CR" if statements were run as they were read. A station of
// 256 is one more than the 255 accepted in OptionsReachTheRun.
TEST(Fnrun, BadInputIsOneLineAndStatusTwoWithNothingRun) {
  const std::vector<std::vector<std::string>> cases = {
      {"NOSUCH()"},
      {"FNDOC(\"11\")", "FNDOC("},
      {"--bogus", "FNDOC(\"11\")"},
      {"--keys", "Esc Nokey", "FNDOC(\"11\")"},
      {"--mode", "9", "FNDOC(\"11\")"},
      {"--cpu", "x", "FNDOC(\"11\")"},
      {"--dos-version", "three", "FNDOC(\"11\")"},
      {"--station", "256", "FNDOC(\"11\")"},
      {"FNDOC(\"11\")", "--keys"},
      {"@ 0,0 SAY \"a\"b\""},
      {"@ 0,0 SAY \"a\" COLOR \"W+/Q\""},
  };
  for (const auto& args : cases) {
    Result r = Fnrun(args);
    EXPECT_EQ(r.status, kBadInput) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(r.out, "");  // nothing half run
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// The first GRAPHICS uses up the single key and returns, so its NIL is printed. The second finds
// none left and ends the run with status 3, without taking back what was already printed.
TEST(Fnrun, OutOfKeysIsStatusThree) {
  Result r = Fnrun({"--keys", "x", "GRAPHICS()", "GRAPHICS()"});
  EXPECT_EQ(r.status, kNoMoreKeys);
  EXPECT_EQ(r.out, "NIL\n");
  EXPECT_NE(r.err.find("key"), std::string::npos);
}

// Names are matched without regard to case, but a single letter keeps its own: "q" and "Q" share
// scan code 10 hex and differ in ascii. Keys without a character have ascii 0. Shift comes from
// the S- prefix alone, so "Q" has it false.
TEST(Fnrun, KeyNames) {
  struct Case {
    const char* name;
    uint8_t ascii, scan;
    bool shift;
  } cases[] = {
      {"q", 'q', 0x10, false},       {"Q", 'Q', 0x10, false},      {"5", '5', 0x06, false},
      {"Esc", 0x1B, 0x01, false},    {"Enter", 0x0D, 0x1C, false}, {"PgDn", 0, 0x51, false},
      {"S-PgUp", 0, 0x49, true},     {"S-End", 0, 0x4F, true},     {"F10", 0, 0x44, false},
      {"Ctrl-C", 0x03, 0x2E, false}, {"Grey-", 0, 0x4A, false},    {"Grey+", 0, 0x4E, false},
      {"Pad5", 0, 0x4C, false},      {"home", 0, 0x47, false},
      {"F1", 0, 0x3B, false},        {"F2", 0, 0x3C, false},       {"F3", 0, 0x3D, false},
      {"F4", 0, 0x3E, false},        {"F5", 0, 0x3F, false},       {"F6", 0, 0x40, false},
      {"F7", 0, 0x41, false},        {"F8", 0, 0x42, false},       {"S-F9", 0, 0x43, true},
      // Typed in capitals, A and Z among them.
      {"SPACE", ' ', 0x39, false},   {"TAB", 0x09, 0x0F, false},   {"PAD5", 0, 0x4C, false},
      {"BACKSPACE", 0x08, 0x0E, false}, {"S-PGDN", 0, 0x51, true}, {"Z", 'Z', 0x2C, false},
  };
  for (const Case& c : cases) {
    auto k = ParseKey(c.name);
    ASSERT_TRUE(k.has_value()) << c.name;
    EXPECT_EQ(k->ascii, c.ascii) << c.name;
    EXPECT_EQ(k->scan, c.scan) << c.name;
    EXPECT_EQ(k->shift, c.shift) << c.name;
  }
  for (const char* bad : {"F11", "S-", "Escape", "ab", ""}) EXPECT_FALSE(ParseKey(bad)) << bad;
}

// The result is the minor version times 256 plus the major one: 3.30 gives 30 * 256 + 3 = 7683,
// and 6.22 gives 22 * 256 + 6 = 5638. A bare 5 has minor version 0.
TEST(Fnrun, DosVersionOption) {
  EXPECT_EQ(Fnrun({"--dos-version", "3.30", "DOSVER()"}).out, "7683\n");
  EXPECT_EQ(Fnrun({"--dos-version=6.22", "DOSVER()"}).out, "5638\n");
  EXPECT_EQ(Fnrun({"--dos-version", "5", "DOSVER()"}).out, "5\n");
}

// What each option sets reaches the run: headless, or on a terminal (a
// stand-in that offers a mouse), where the host answers for itself unless
// told otherwise.
TEST(Fnrun, OptionsReachTheRun) {
  test::TempDir t;
  t.Write("c/NOTE.TXT", "on drive C\n");
  t.Write("books/LEDGER/MARCH.TXT", "on drive D\n");
  // Two sibling folders, so that a file seen on D can't have come from C. The drive letter is
  // given once as "d" and once as "D" to show that either case works.
  const std::string c = (t.Path() / "c").string(), d = (t.Path() / "books").string();
  const struct {
    std::vector<std::string> args;
    bool onTerminal;
    std::string out;
  } cases[] = {
      {{"--station", "7", "FNLANNUM()"}, false, "7\n"},
      {{"--station=255", "FNLANNUM()"}, false, "255\n"},
      {{"--station", "0", "FNLANNUM()"}, true, "0\n"},
      {{"--cpu", "0", "CPU()"}, true, "0\n"},
      {{"--cpu", "2", "CPU()"}, true, "2\n"},
      {{"--cpu", "1", "CPU()"}, false, "1\n"},
      {{"FNMRESET()"}, true, ".T.\n"},
      {{"--no-mouse", "FNMRESET()"}, true, ".F.\n"},
      {{"--no-mouse", "FNMRESET()"}, false, ".F.\n"},
      {{"--root", c, "--drive", "d=" + d, "FNCHDIR(\"D:\\LEDGER\")", "FNCHDIR(\"D:\\NONE\")",
        "FNCHDIR(\"C:\\\")", "FNCHDIR(\"E:\\\")"},
       false, ".T.\n.F.\n.T.\n.F.\n"},
      {{"--root", c, "--drive", "D=" + d, "--keys", "Esc", "--dump", "-",
        "FNVIEW(\"D:\\LEDGER\\MARCH.TXT\")"},
       false, ".T.\n"},
  };
  for (const auto& k : cases) {
    // A fresh console for each case, so that no state is carried from one run to the next.
    host::FakeConsole console;
    const Result r = Fnrun(k.args, k.onTerminal ? &console : nullptr);
    EXPECT_EQ(r.status, kOk) << k.args[0] << ": " << r.err;
    // Just the beginning is compared, because the last case prints a whole screen dump after its
    // result.
    EXPECT_EQ(r.out.substr(0, k.out.size()), k.out) << k.args[0] << " " << k.args[1];
  }
  // This runs the table's last case again to look into its dump, so the FNVIEW case has to stay
  // last.
  const Result viewed = Fnrun(cases[std::size(cases) - 1].args);
  EXPECT_NE(viewed.out.find("on drive D"), std::string::npos) << viewed.out;
}

}  // namespace
}  // namespace fn::fnrun
