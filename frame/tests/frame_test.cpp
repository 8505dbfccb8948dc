// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame/frame.h"
#include "frame/table.h"

namespace fn {
namespace {

// Checks how a call's parameters and result pass through a Frame, how values are laid out for
// routines called by reference, how they print as literals and how a routine is found by name. In
// the Frame tests Enter comes first, since it sets the parameters that ParamString and ParamInt
// read by position from 1, and clears the result that the Return calls then replace. Results are
// compared with Value's defaulted operator==, which looks at the kind and every field, so Integer
// 1 and Logical true differ.
TEST(Frame, ResultIsNilWhenACallStarts) {
  Frame f;
  f.Enter({});
  // Leaves a result behind, so that the NIL expected after the second Enter shows the old one was
  // dropped.
  f.ReturnInt(5);
  const Value one[] = {Value::Integer(1)};
  f.Enter(one);
  EXPECT_EQ(f.Result(), Value::Nil());
  f.ReturnNil();
  EXPECT_EQ(f.Result(), Value::Nil());
}

TEST(Frame, ParamStringStopsAtNulAndIsNullForOtherValues) {
  Frame f;
  // The length 5 is given because a std::string made from the bare literal would end at the NUL
  // and hold only "AB".
  const Value params[] = {Value::Character(std::string("AB\0CD", 5)), Value::Integer(3),
                          Value::Nil(), Value::Logical(true), Value::Character("")};
  f.Enter(params);
  EXPECT_STREQ(f.ParamString(1), "AB");
  EXPECT_EQ(f.ParamString(2), nullptr);
  EXPECT_EQ(f.ParamString(3), nullptr);
  EXPECT_EQ(f.ParamString(4), nullptr);
  // An empty text still gives a pointer, so a caller can tell it from a value that is no text.
  EXPECT_STREQ(f.ParamString(5), "");
  EXPECT_EQ(f.ParamString(6), nullptr);  // above the count: NIL
  EXPECT_EQ(f.ParamString(0), nullptr);
}

// A number keeps its low 16 bits, a double after losing its fraction: 65537.5 becomes 65537 and
// then 1, and -4.9 becomes -4 and then FFFCh. Texts are not parsed, so "12" gives 0 as NIL does.
TEST(Frame, ParamIntCutsToSixteenBits) {
  // 1e20 is beyond int64_t, where a plain cast would be undefined, so its expected value comes
  // from fmod. As 1e20 is 2^20 times 5^20, a multiple of 65536, that value is 0.
  struct Case {
    Value v;
    uint16_t expected;
  } cases[] = {
      {Value::Integer(5), 5},
      {Value::Integer(-1), 0xFFFF},
      {Value::Integer(65536 + 7), 7},
      {Value::Integer(257), 257},
      {Value::Floating(4.9), 4},
      {Value::Floating(-4.9), 0xFFFC},  // toward zero: -4
      {Value::Floating(65537.5), 1},
      {Value::Floating(1e20), static_cast<uint16_t>(std::fmod(1e20, 65536.0))},
      {Value::Floating(std::numeric_limits<double>::quiet_NaN()), 0},
      {Value::Floating(std::numeric_limits<double>::infinity()), 0},
      {Value::Character("12"), 0},
      {Value::Logical(true), 0},
      {Value::Nil(), 0},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Enter({&c.v, 1});
    EXPECT_EQ(f.ParamInt(1), c.expected) << ToLiteral(c.v);
  }
  Frame f;
  // With no parameters, position 1 is above the count and reads as 0, just as a NIL does.
  f.Enter({});
  EXPECT_EQ(f.ParamInt(1), 0);
}

TEST(Frame, ReturnOperations) {
  Frame f;
  f.Enter({});
  // The 16 bits come back as a signed number: FFFFh is -1, while 7FFFh, the highest positive one,
  // stays 32767.
  f.ReturnInt(0xFFFF);
  EXPECT_EQ(f.Result(), Value::Integer(-1));
  f.ReturnInt(0x7FFF);
  EXPECT_EQ(f.Result(), Value::Integer(32767));
  // Any nonzero number counts as true, hence 2 rather than 1.
  f.ReturnLogical(2);
  EXPECT_EQ(f.Result(), Value::Logical(true));
  f.ReturnLogical(0);
  EXPECT_EQ(f.Result(), Value::Logical(false));
  char area[3] = {'C', 'R', '\0'};
  f.ReturnString(area);
  area[0] = 'X';  // copied at once
  EXPECT_EQ(f.Result(), Value::Character("CR"));
  // A null pointer gives an empty text, not NIL.
  f.ReturnString(nullptr);
  EXPECT_EQ(f.Result(), Value::Character(""));
}

// Each void pointer must be read as the type its value's kind calls for: characters for a text, a
// double for both Integer and Floating, a 16-bit word for a Logical. The Integer 440 is therefore
// read back as 440.0.
TEST(Frame, ReferenceArgsPointAtTheValues) {
  std::vector<Value> params = {Value::Character("AB"), Value::Integer(440), Value::Floating(2.5),
                               Value::Logical(true), Value::Nil()};
  // Five values and six more make eleven, three over the limit.
  for (int i = 0; i < 6; ++i) params.push_back(Value::Integer(i));
  ReferenceArgs refs;
  MakeReferenceArgs(params, refs);
  ASSERT_EQ(refs.count, kMaxRefParams);  // the first eight only
  EXPECT_EQ(refs.refs[0].type, RefType::Character);
  EXPECT_STREQ(static_cast<const char*>(refs.refs[0].value), "AB");
  EXPECT_EQ(refs.refs[1].type, RefType::Numeric);
  EXPECT_EQ(*static_cast<const double*>(refs.refs[1].value), 440.0);
  EXPECT_EQ(*static_cast<const double*>(refs.refs[2].value), 2.5);
  EXPECT_EQ(*static_cast<const uint16_t*>(refs.refs[3].value), 1);
  // A NIL keeps its place in the list with a null pointer, so the parameters after it do not move
  // up.
  EXPECT_EQ(refs.refs[4].type, RefType::Nil);
  EXPECT_EQ(refs.refs[4].value, nullptr);
}

TEST(Literal, PrintsAsTheLanguageWritesIt) {
  EXPECT_EQ(ToLiteral(Value::Character("CR")), "\"CR\"");
  // Six bytes go in: a, the quote, the backslash, 01h, C4h and a NUL that only the explicit length
  // keeps.
  EXPECT_EQ(ToLiteral(Value::Character(std::string("a\"\\\x01\xC4\0", 6))),
            "\"a\\x22\\x5C\\x01\\xC4\\x00\"");
  EXPECT_EQ(ToLiteral(Value::Integer(-1)), "-1");
  EXPECT_EQ(ToLiteral(Value::Floating(4.5)), "4.5");
  // A whole double keeps its ".0", which tells it from the Integer 3.
  EXPECT_EQ(ToLiteral(Value::Floating(3)), "3.0");
  EXPECT_EQ(ToLiteral(Value::Logical(true)), ".T.");
  EXPECT_EQ(ToLiteral(Value::Logical(false)), ".F.");
  EXPECT_EQ(ToLiteral(Value::Nil()), "NIL");
}

// Fills the function field of the Plain rows; the tests only look routines up and never call it.
void Nothing(ProgramRun&, RunTime&) {}

TEST(RoutineTable, FindsNamesWithoutRegardToCase) {
  static const Routine a[] = {{"FNDOC", Form::Plain, Nothing, nullptr}};
  static const Routine b[] = {{"SOUND", Form::Reference, nullptr, nullptr}};
  // The empty third group adds no rows, so All() still counts two.
  RoutineTable t({{a, 1}, {b, 1}, {}});
  // Find gives the address of the caller's own row, not of a copy.
  EXPECT_EQ(t.Find("fndoc"), &a[0]);
  EXPECT_EQ(t.Find("FnDoc"), &a[0]);
  EXPECT_EQ(t.Find("Sound")->form, Form::Reference);
  EXPECT_EQ(t.Find("FNDOCX"), nullptr);
  EXPECT_EQ(t.Find("FNDO"), nullptr);
  EXPECT_EQ(t.Find(""), nullptr);
  EXPECT_EQ(t.All().size(), 2u);
}

// Every name of the system is found whatever its case, and near misses
// (a letter more or less, one changed) are not; a name listed twice finds
// the first.
TEST(RoutineTable, FindsEveryNameAndNothingElse) {
  // clang-format off
  static const Routine all[] = {
      {"FNDOC", Form::Plain, Nothing, nullptr},    {"FNRDOC", Form::Plain, Nothing, nullptr},
      {"FNREV", Form::Plain, Nothing, nullptr},    {"FNLDDOC", Form::Plain, Nothing, nullptr},
      {"FNIL", Form::Plain, Nothing, nullptr},     {"FNDEFGET", Form::Plain, Nothing, nullptr},
      {"FNCURCHR", Form::Plain, Nothing, nullptr}, {"FNCSCAN1", Form::Plain, Nothing, nullptr},
      {"FNCSCAN2", Form::Plain, Nothing, nullptr}, {"FNWINDOW", Form::Plain, Nothing, nullptr},
      {"FNSCROLL", Form::Plain, Nothing, nullptr}, {"GRAPHICS", Form::Plain, Nothing, nullptr},
      {"FNVIEW", Form::Plain, Nothing, nullptr},   {"DOSVER", Form::Plain, Nothing, nullptr},
      {"CPU", Form::Plain, Nothing, nullptr},      {"FNLANNUM", Form::Plain, Nothing, nullptr},
      {"FNFILES", Form::Plain, Nothing, nullptr},  {"FNCHDIR", Form::Plain, Nothing, nullptr},
      {"FNMKDIR", Form::Plain, Nothing, nullptr},  {"FNRMDIR", Form::Plain, Nothing, nullptr},
      {"SOUND", Form::Reference, nullptr, nullptr}, {"FNMRESET", Form::Plain, Nothing, nullptr},
  };
  // clang-format on
  const RoutineTable t({{all, 12}, {all + 12, std::size(all) - 12}});
  for (const Routine& r : all) {
    std::string lower = r.name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_EQ(t.Find(r.name), &r) << r.name;
    EXPECT_EQ(t.Find(lower), &r) << lower;
    std::string changed = r.name;
    // The last letter becomes Z, or Y where it is Z already, so the name always differs: FNDOC
    // gives FNDOZ.
    changed.back() = changed.back() == 'Z' ? 'Y' : 'Z';
    const std::string misses[] = {std::string(r.name) + "X",
                                  std::string(r.name).substr(0, lower.size() - 1), changed,
                                  std::string(r.name) + '\0'};
    for (const std::string& miss : misses) {
      const Routine* found = t.Find(miss);
      // A near miss could itself be a listed name, so a hit passes if it is exactly that name. The
      // variant with a NUL added is one byte longer than its name, so finding that name for it
      // fails.
      EXPECT_TRUE(found == nullptr || found->name == miss) << miss;
    }
  }
  EXPECT_EQ(t.Find(std::string(1000, 'F')), nullptr);

  // Only letters fold: characters a bit apart from others ("[" and "{", "@"
  // and "`", a byte above 7Fh) stay themselves.
  static const Routine odd[] = {{"FN_X[@", Form::Plain, Nothing, nullptr},
                                {"A_VERY_LONG_NAME", Form::Plain, Nothing, nullptr},
                                {"\xC1\xE1", Form::Plain, Nothing, nullptr}};
  const RoutineTable o({{odd, std::size(odd)}});
  EXPECT_EQ(o.Find("fn_x[@"), &odd[0]);
  // "[" is 5Bh and "{" is 7Bh, the same 20h apart as a capital and its small letter, so folding by
  // that bit alone would wrongly match here.
  EXPECT_EQ(o.Find("fn_x{@"), nullptr);
  EXPECT_EQ(o.Find("fn_x[`"), nullptr);
  EXPECT_EQ(o.Find("a_very_long_name"), &odd[1]);
  EXPECT_EQ(o.Find("a_very_long_nam"), nullptr);
  EXPECT_EQ(o.Find("\xC1\xE1"), &odd[2]);
  EXPECT_EQ(o.Find("\xE1\xE1"), nullptr);

  // The two names differ only in case: lookup gives the earlier group's row, yet All() keeps both.
  static const Routine first[] = {{"TWICE", Form::Plain, Nothing, nullptr}};
  static const Routine second[] = {{"Twice", Form::Reference, nullptr, nullptr}};
  RoutineTable both({{first, 1}, {second, 1}});
  EXPECT_EQ(both.Find("twice"), &first[0]);
  EXPECT_EQ(both.All().size(), 2u);
}

}  // namespace
}  // namespace fn
