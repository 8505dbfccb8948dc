// SPDX-License-Identifier: MIT
// The public API as a consumer sees it, linked against the shared library.
#include <fnlib/fnlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/testing/temp_dir.h"
#ifndef _WIN32
#include "platform/testing/tmux.h"
#endif

namespace {

using fnlib::Value;

// The number is written once, in the CMake project: the header's macros,
// the library's answer at run time and the project's version agree.
TEST(PublicApi, VersionIsTheProjectVersion) {
  const fnlib::VersionNumber v = fnlib::Version();
  EXPECT_EQ(v,
            (fnlib::VersionNumber{FNLIB_VERSION_MAJOR, FNLIB_VERSION_MINOR, FNLIB_VERSION_PATCH}));
  EXPECT_EQ(std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch),
            FNLIB_PROJECT_VERSION);
  EXPECT_STREQ(fnlib::VersionString(), FNLIB_PROJECT_VERSION);
  EXPECT_STREQ(FNLIB_VERSION_STRING, FNLIB_PROJECT_VERSION);
  EXPECT_EQ(FNLIB_VERSION, v.major * 10000 + v.minor * 100 + v.patch);
}

TEST(PublicApi, CallsByNameAndByHandle) {
  fnlib::Run run;
  EXPECT_EQ(run.Call("fndoc", {Value::Character("11")}), Value::Character("CR"));
  const fnlib::Routine rev = fnlib::Run::Find("FNREV");
  ASSERT_TRUE(rev);
  EXPECT_STREQ(rev.Name(), "FNREV");
  EXPECT_EQ(run.Call(rev, {Value::Character("UL")}).Text(), "99");
  EXPECT_EQ(run.Call("SOUND", {Value::Integer(440), Value::Integer(1)}), Value());
  EXPECT_EQ(run.Call("FNIL"), Value::Integer(0));  // no parameters: row 0, column 0
}

TEST(PublicApi, UnknownRoutinesAreErrors) {
  fnlib::Run run;
  EXPECT_FALSE(fnlib::Run::Find("NOSUCH"));
  EXPECT_STREQ(fnlib::Routine().Name(), "");
  try {
    run.Call("NOSUCH");
    FAIL() << "no error";
  } catch (const fnlib::UnknownRoutine& e) {
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos);
  }
  EXPECT_THROW(run.Call(fnlib::Routine()), fnlib::UnknownRoutine);
}

TEST(PublicApi, ValuesAndTheirLiterals) {
  struct Case {
    Value value;
    const char* literal;
  } cases[] = {
      {Value(), "NIL"},
      {Value::Character("CR"), "\"CR\""},
      {Value::Integer(-1), "-1"},
      {Value::Logical(true), ".T."},
      {Value::Logical(false), ".F."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.Literal(), c.literal);
  EXPECT_EQ(Value::Floating(4.5).Number(), 4.5);
  EXPECT_EQ(Value::Character("x").Number(), 0);
  EXPECT_FALSE(Value::Integer(1).Truth());
  // The kind decides what a routine reads: a floating 5.9 is row 5, and a
  // whole number keeps its low 16 bits however large it is.
  fnlib::Run run;
  run.Say(5, 0, "Amount:  1,234.50");
  EXPECT_EQ(run.Call("FNIL", {Value::Floating(5.9), Value::Integer(17)}), Value::Integer(10));
  const int64_t huge = (int64_t{1} << 60) + 5;  // beyond a double's 53 bits
  EXPECT_EQ(run.Call("FNIL", {Value::Integer(huge), Value::Integer(17)}), Value::Integer(10));
}

// A routine reads a character parameter up to its first NUL and any other
// kind as no text; each call's result stands alone, whatever came before.
TEST(PublicApi, ParametersAsARoutineReadsThem) {
  fnlib::Run run;
  struct Case {
    const char* routine;
    Value param;
    Value result;
  } cases[] = {
      {"FNLDDOC", Value::Character("11"), Value::Character("23")},
      {"FNLDDOC",
       Value::Character(std::string_view("1\0"
                                         "1",
                                         3)),
       Value::Character("1")},
      {"FNLDDOC", Value::Character("X"), Value::Character("X")},
      {"FNLDDOC", Value::Integer(11), Value::Character("")},
      {"FNDOC", Value::Character("12"), Value::Character("CP")},
      {"FNDOC", Value::Logical(true), Value::Character("  ")},
      {"FNDOC", Value(), Value::Character("  ")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.Call(c.routine, {c.param}), c.result) << c.routine << " " << c.param.Literal();
    EXPECT_EQ(run.Call("FNIL"), Value::Integer(0));  // a number between: no text left over
  }
}

// A numeric parameter given as another kind reads 0, as Clipper's
// parameter reading gives it: row 0, column 0.
TEST(PublicApi, ANumberGivenAsAnotherKindReadsZero) {
  fnlib::Run run;
  run.Say(0, 0, "AB");
  run.Say(1, 0, "CD");
  const Value one = Value::Integer(1);
  const struct {
    Value row, column;
    const char* cell;
  } cases[] = {
      {one, one, "D"},
      {Value::Character("1"), one, "B"},
      {Value::Logical(true), one, "B"},
      {Value(), one, "B"},
      {one, Value::Character("1"), "C"},
      {one, Value::Logical(true), "C"},
      {one, Value(), "C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run.Call("FNCURCHR", {c.row, c.column}).Text(), c.cell)
        << c.row.Literal() << ", " << c.column.Literal();
}

TEST(PublicApi, TextScreenReadAndWritten) {
  fnlib::Run run;
  run.Say(3, 78, "abc", 0x1E);  // cut at the row's end
  EXPECT_EQ(run.CharAt(3, 78), 'a');
  EXPECT_EQ(run.CharAt(3, 79), 'b');
  EXPECT_EQ(run.CharAt(4, 0), ' ');
  EXPECT_EQ(run.AttrAt(3, 79), 0x1E);
  EXPECT_EQ(run.RowText(3).substr(76), "  ab");
  for (auto [row, column] : {std::pair{-1, 0}, {25, 0}, {0, 80}, {0, -1}}) {
    EXPECT_EQ(run.CharAt(row, column), 0);
    EXPECT_EQ(run.AttrAt(row, column), 0);
    run.Say(row, column, "x");  // nothing, and no write outside the page
  }
  EXPECT_EQ(run.RowText(25), std::string(80, '\0'));
  EXPECT_EQ(run.Call("FNCURCHR", {Value::Integer(3), Value::Integer(78)}).Text(), "a");
  EXPECT_EQ(run.VideoMode(), 3);
}

TEST(PublicApi, KeysForTheViewerAndNoneLeft) {
  fn::test::TempDir dir("fnlib-api");
  dir.Write("REPORT.TXT", "first line\nsecond line\n");
  fnlib::Options options;
  options.root = dir.Path().string();
  fnlib::Run run(options);
  run.PushKey(0, 0x50);     // Down
  run.PushKey(0x1B, 0x01);  // Esc
  EXPECT_EQ(run.Call("FNVIEW", {Value::Character("REPORT.TXT")}), Value::Logical(true));
  EXPECT_EQ(run.RowText(3).substr(0, 11), "second line");
  EXPECT_THROW(run.Call("FNVIEW", {Value::Character("REPORT.TXT")}), fnlib::NoMoreKeys);
  EXPECT_EQ(run.Call("FNVIEW", {Value::Character("NOSUCH.TXT")}), Value::Logical(false));
}

TEST(PublicApi, EachRunStartsAfresh) {
  fnlib::Options options;
  options.dosVersion = 0x1E03;  // 3.30
  fnlib::Run first(options);
  fnlib::Run second;
  first.Say(0, 0, "kept");
  EXPECT_EQ(first.Call("DOSVER").Number(), 7683);
  EXPECT_EQ(second.Call("DOSVER").Number(), 5);
  EXPECT_EQ(second.CharAt(0, 0), ' ');
}

#ifndef _WIN32  // the console's own run is in host/windows/tests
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
#endif

}  // namespace
