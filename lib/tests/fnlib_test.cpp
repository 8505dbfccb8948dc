// SPDX-License-Identifier: MIT
// The public API as a consumer sees it, linked against the shared library.
#include <fnlib/fnlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "lib/tests/print_value.h"
#include "platform/testing/temp_dir.h"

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

static_assert(std::is_nothrow_move_constructible_v<fnlib::Run>);
static_assert(std::is_nothrow_move_assignable_v<fnlib::Run>);
static_assert(!std::is_copy_constructible_v<fnlib::Run>);
// One base for the library's errors, which is not a second std::exception.
static_assert(!std::is_base_of_v<std::exception, fnlib::Error>);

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

// A moved Run keeps its PC and its state; a vector of Runs grows.
TEST(PublicApi, RunsMoveWithTheirState) {
  fnlib::Run a;
  a.Say(0, 0, "first");
  fnlib::Run b = std::move(a);
  EXPECT_EQ(b.RowText(0).substr(0, 5), "first");
  std::vector<fnlib::Run> runs;
  for (int i = 0; i < 20; ++i) {  // enough to move every Run as the vector grows
    fnlib::Options options;
    options.dosVersion = static_cast<uint16_t>(i << 8 | 3);
    runs.emplace_back(options);
    runs.back().Say(1, 0, std::string(1, static_cast<char>('a' + i)));
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(runs[static_cast<size_t>(i)].Call("DOSVER").Number(), (i << 8) | 3);
    EXPECT_EQ(runs[static_cast<size_t>(i)].CharAt(1, 0), 'a' + i);
  }
  b = std::move(runs[3]);
  EXPECT_EQ(b.CharAt(1, 0), 'd');
  EXPECT_EQ(b.Call("FNDOC", "11"), Value::Character("CR"));
}

// Literals for parameters; a parameter of the wrong kind gets the routine's
// own answer, as in the application.
TEST(PublicApi, ShortCallFormTakesLiterals) {
  fnlib::Run run;
  run.Say(5, 0, "Amount:  1,234.50");
  const fnlib::Routine rev = fnlib::Run::Find("FNREV");
  const struct {
    Value got, want;
  } cases[] = {
      {run.Call("FNDOC", "11"), Value::Character("CR")},
      {run.Call("FNDOC", std::string("12")), Value::Character("CP")},
      {run.Call("FNDOC", std::string_view("13")), Value::Character("BR")},
      {run.Call(rev, "UL"), Value::Character("99")},
      {run.Call("FNIL", 5, 17), Value::Integer(10)},
      {run.Call("FNIL", 5.9, 17u), Value::Integer(10)},
      {run.Call("FNIL", int64_t{5}, short{17}), Value::Integer(10)},
      {run.Call("FNDOC", 11), Value::Character("  ")},
      {run.Call("FNDOC", true), Value::Character("  ")},
      {run.Call("FNDOC", Value()), Value::Character("  ")},
      {run.Call("FNCURCHR", 5, 0), Value::Character("A")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.want.Literal();
  EXPECT_EQ(Value::Of(7), Value::Integer(7));
  EXPECT_EQ(Value::Of(false), Value::Logical(false));
  EXPECT_EQ(Value::Of(0.5), Value::Floating(0.5));
}

TEST(PublicApi, KeysByName) {
  fn::test::TempDir dir("fnlib-api");
  dir.Write("REPORT.TXT", "first line\nsecond line\nthird line\n");
  fnlib::Options options;
  options.root = dir.Path().string();
  fnlib::Run run(options);
  run.PushKeys("  Down\tdown  Esc ");
  EXPECT_EQ(run.Call("FNVIEW", "REPORT.TXT"), Value::Logical(true));
  EXPECT_EQ(run.RowText(3).substr(0, 10), "third line");
  // A bad name anywhere: nothing of that text is pushed.
  try {
    run.PushKeys("Down PgDwn Esc");
    FAIL() << "no error";
  } catch (const fnlib::UnknownKey& e) {
    EXPECT_NE(std::string(e.what()).find("PgDwn"), std::string::npos);
  }
  EXPECT_THROW(run.Call("FNVIEW", "REPORT.TXT"), fnlib::NoMoreKeys);
  run.PushKeys("S-PgUp Q");  // Shift+PgUp changes the window's colour; Q leaves
  const uint8_t before = run.AttrAt(3, 0);
  EXPECT_EQ(run.Call("FNVIEW", "REPORT.TXT"), Value::Logical(true));
  EXPECT_NE(run.AttrAt(3, 0), before);
}

TEST(PublicApi, TheRoutinesAreListed) {
  std::vector<std::string> names = fnlib::Run::Routines();
  std::sort(names.begin(), names.end());
  const std::vector<std::string> want = {
      "CPU",     "DOSVER",   "FNCHDIR",  "FNCSCAN1", "FNCSCAN2", "FNCURCHR", "FNDEFGET", "FNDOC",
      "FNFILES", "FNIL",     "FNLANNUM", "FNLDDOC",  "FNMKDIR",  "FNMRESET", "FNRDOC",   "FNREV",
      "FNRMDIR", "FNSCROLL", "FNVIEW",   "FNWINDOW", "GRAPHICS", "SOUND"};
  // The application's routines are all there; a routine added later only
  // lengthens the list.
  EXPECT_TRUE(std::includes(names.begin(), names.end(), want.begin(), want.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());  // each once
  for (const std::string& n : names) EXPECT_STREQ(fnlib::Run::Find(n).Name(), n.c_str());
}

TEST(PublicApi, TheRootIsCheckedAndTakenAsUtf8) {
  fn::test::TempDir dir("fnlib-api");
  dir.Write("FILE.TXT", "x\n");
  for (const std::string& root :
       {std::string(), dir.Path().string() + "/nonexistent", (dir.Path() / "FILE.TXT").string()}) {
    fnlib::Options options;
    options.root = root;
    try {
      fnlib::Run run(options);
      ADD_FAILURE() << "root '" << root << "' was taken";
    } catch (const fnlib::BadOptions& e) {
      EXPECT_NE(std::string(e.what()).find("'" + root + "'"), std::string::npos) << e.what();
    }
  }
  const std::string ledger = "\u00DCn\u00EFc\u00F8d\u00E9 \u0421\u0447\u0435\u0442\u0430";
  std::filesystem::create_directory(dir.Path() / std::filesystem::path(std::u8string(
                                                      ledger.begin(), ledger.end())));
  fnlib::Options options;
  options.root = dir.Path().string() + "/" + ledger;
  fnlib::Run run(options);
  EXPECT_EQ(run.Call("FNMKDIR", "SUB"), Value::Logical(true));
  EXPECT_TRUE(std::filesystem::is_directory(
      dir.Path() / std::filesystem::path(std::u8string(ledger.begin(), ledger.end())) / "SUB"));
}

// Each error is caught as fnlib::Error and as its one standard exception,
// with the same message; the Run is usable after each.
TEST(PublicApi, ErrorsShareOneBase) {
  fnlib::Run run;
  const struct {
    std::function<void()> fails;
    bool invalidArgument;  // else a runtime_error
  } cases[] = {
      {[&] { run.Call("NOSUCH"); }, true},
      {[&] { run.PushKeys("Nope"); }, true},
      {[] {
         fnlib::Options o;
         o.root = "/nonexistent/fnlib";
         fnlib::Run r(o);
       },
       true},
      {[] { fnlib::ToCp437("\u20AC"); }, true},
      {[&] { run.Call("FNVIEW", "NOSUCH.TXT"), run.Call("GRAPHICS"); }, false},
  };
  for (const auto& c : cases) {
    std::string viaError, viaStd;
    try {
      c.fails();
    } catch (const fnlib::Error& e) {
      viaError = e.what();
    }
    try {
      c.fails();
    } catch (const std::invalid_argument& e) {
      EXPECT_TRUE(c.invalidArgument);
      viaStd = e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.invalidArgument);
      viaStd = e.what();
    }
    EXPECT_FALSE(viaError.empty());
    EXPECT_EQ(viaError, viaStd);
  }
  EXPECT_EQ(run.Call("FNDOC", "11"), Value::Character("CR"));
}

// A routine stopped for want of a key leaves what it did: GRAPHICS leaves
// its picture's mode set, and the next call with a key finishes normally,
// in mode 2 as GRAPHICS always ends.
TEST(PublicApi, StateAfterNoMoreKeys) {
  fnlib::Run run;
  EXPECT_THROW(run.Call("GRAPHICS"), fnlib::NoMoreKeys);
  EXPECT_EQ(run.VideoMode(), 4);
  run.PushKeys("x");
  EXPECT_EQ(run.Call("GRAPHICS"), Value());
  EXPECT_EQ(run.VideoMode(), 2);
  // The viewer stopped at its keys closes its file: DOS's handles last
  // however often that happens.
  fn::test::TempDir dir("fnlib-api");
  dir.Write("REPORT.TXT", "a line\n");
  fnlib::Options options;
  options.root = dir.Path().string();
  fnlib::Run viewer(options);
  for (int i = 0; i < 100; ++i) EXPECT_THROW(viewer.Call("FNVIEW", "REPORT.TXT"), fnlib::NoMoreKeys);
  viewer.PushKeys("Esc");
  EXPECT_EQ(viewer.Call("FNVIEW", "REPORT.TXT"), Value::Logical(true));
}

// Separate Runs on separate threads share nothing: each gives, call for
// call, the answers the same calls give on one thread alone.
TEST(PublicApi, RunsOnSeparateThreads) {
  auto work = [](int seed) {
    fnlib::Run run;
    const char* codes[] = {"11", "12", "13", "14", "15", "UL", "99"};
    std::vector<Value> answers;
    for (int i = 0; i < 2000; ++i) {
      const int k = (i * 3 + seed) % 7;
      const int row = (i + seed) % 25;
      run.Say(row, i % 60, std::string(1, static_cast<char>('A' + (i + seed) % 26)) + " 1,234.50");
      answers.push_back(run.Call("FNDOC", codes[k]));
      answers.push_back(run.Call("FNREV", codes[(k + 1) % 7]));
      answers.push_back(run.Call("FNCURCHR", row, i % 60));
      answers.push_back(run.Call("FNIL", row, i % 60 + 9));
    }
    return answers;
  };
  const std::vector<Value> aloneA = work(0), aloneB = work(5);
  ASSERT_NE(aloneA, aloneB);  // the two threads do different work
  std::vector<Value> gotA, gotB;
  std::thread a([&] { gotA = work(0); });
  std::thread b([&] { gotB = work(5); });
  a.join();
  b.join();
  EXPECT_EQ(gotA, aloneA);
  EXPECT_EQ(gotB, aloneB);
}

TEST(PublicApi, SuspendOnAModelledRunChangesNothing) {
  fnlib::Run run;
  run.Say(0, 0, "kept");
  {
    fnlib::Run::Suspended pause(run);
    EXPECT_EQ(run.RowText(0).substr(0, 4), "kept");
  }
  run.Suspend();
  EXPECT_EQ(run.Call("FNCURCHR", 0, 0), Value::Character("k"));
  run.Resume();
  EXPECT_EQ(run.CharAt(0, 1), 'e');
}

TEST(PublicApi, Utf8BothWays) {
  fnlib::Run run;
  run.Say(0, 0, fnlib::ToCp437("\u2554\u2550\u2557 caf\u00E9"));
  EXPECT_EQ(run.RowText(0).substr(0, 8), "\xC9\xCD\xBB caf\x82");
  EXPECT_EQ(run.ScreenRowUtf8(0), "\u2554\u2550\u2557 caf\u00E9" + std::string(72, ' '));
  EXPECT_EQ(run.ScreenRowUtf8(25), "");
  run.Say(1, 0, "\x01\x0D");  // control codes are cells too: their glyphs
  EXPECT_EQ(run.ScreenRowUtf8(1).substr(0, 6), "\u263A\u266A");
  EXPECT_EQ(fnlib::ToUtf8("line\r\n\x9A"), "line\r\n\u00DC");  // text keeps its controls
}

}  // namespace
