// SPDX-License-Identifier: MIT
// The statement reader on the lines both runners read alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "statement/reader.h"

namespace fn::statement {
namespace {

// Two routines, found in any case.
class TwoNames final : public Names {
 public:
  // Gives the known name itself as the routine, so a test can read back which one was found.
  // Clearing bit 20h raises a letter: 'f' is 66h and becomes 46h, 'F'.
  const void* Find(const char* name, size_t length) const override {
    for (const char* known : {"FNDOC", "SOUND"}) {
      size_t i = 0;
      while (i < length && known[i] != '\0' && (name[i] & ~0x20) == known[i]) ++i;
      // Both must end together, or FN and FNDOCX would pass for FNDOC.
      if (i == length && known[i] == '\0') return known;
    }
    return nullptr;
  }
};

const TwoNames kNames;

Statement& Read(const std::string& line, LineOf of = LineOf::File) {
  // One Statement serves all calls, so a result holds only until the next Read, and whatever a
  // line fails to reset shows up in the next. A fault's detail would point into `line`, often a
  // temporary already gone; tests of the detail call ReadLine themselves.
  static Statement st;
  ReadLine(line.data(), line.size(), of, kNames, &st);
  return st;
}

TEST(ReadLine, ReadsEachKindOfLine) {
  struct Case {
    std::string line;
    StatementKind kind;
    int count;  // arguments, or keys
  } cases[] = {
      {"FNDOC(\"11\")", StatementKind::Call, 1},
      {"  fndoc ( \"1,1\" , , 3 )  ", StatementKind::Call, 3},
      {"FNDOC( )", StatementKind::Call, 0},
      {"FNDOC(,)", StatementKind::Call, 2},
      {"@ 3, 0 SAY 'X'", StatementKind::Say, 0},
      {"KEYS Esc S-PgDn q", StatementKind::Keys, 3},
      {"keys", StatementKind::Keys, 0},
      {"dump", StatementKind::Dump, 0},
      {"ATTRS\r", StatementKind::Attrs, 0},
      {"   * a comment", StatementKind::Skip, 0},
      {"\t\v\f ", StatementKind::Skip, 0},
      {"\xEF\xBB\xBF", StatementKind::Skip, 0},
  };
  for (const Case& c : cases) {
    // Every line is read as the first of a file, which the one with the byte-order mark needs; for
    // the others it makes no difference.
    const Statement& st = Read(c.line, LineOf::FirstOfFile);
    EXPECT_EQ(st.fault, Fault::None) << c.line;
    EXPECT_EQ(st.kind, c.kind) << c.line;
    // A KEYS line has no arguments, so its keys are counted instead.
    EXPECT_EQ(c.kind == StatementKind::Keys ? st.keyCount : st.count, c.count) << c.line;
  }
}

TEST(ReadLine, ArgumentsKeepTheirKindsAndBytes) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes behind \0; from a plain literal the string would end after the a.
  const Statement& st = Read("SOUND(\"a\0b\", 2.9999999999999999, -0.0, .t., nil, '═')"s);
  ASSERT_EQ(st.fault, Fault::None);
  ASSERT_EQ(st.count, 6);
  EXPECT_EQ(std::string(st.args[0].text, st.args[0].length), std::string("a\0b", 3));
  EXPECT_EQ(st.args[1].kind, ValueKind::Floating);
  // Doubles between 2 and 4 lie about 4.4e-16 apart, so this text is nearest to 3.0. Its point
  // still makes it Floating, not Integer.
  EXPECT_EQ(st.args[1].floating, 3.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(st.args[2].floating));
  EXPECT_TRUE(st.args[3].logical);
  EXPECT_EQ(st.args[4].kind, ValueKind::Nil);
  EXPECT_EQ(std::string(st.args[5].text, st.args[5].length), "\xCD");  // code page 437
  EXPECT_STREQ(static_cast<const char*>(st.routine), "SOUND");

  // This reads into the same Statement that `st` refers to, so all checks of the call have to
  // stand above.
  const Statement& say = Read("@ 24 , 79 say \"z\"");
  EXPECT_EQ(say.row, 24);
  EXPECT_EQ(say.column, 79);
}

TEST(ReadLine, SayTakesOneTextAndAClipperColour) {
  struct Case {
    std::string line;
    const char* text;
    uint8_t attribute;
  } cases[] = {
      {"@ 0,0 SAY \"a\"", "a", 0x07},
      {"@ 0,0 SAY 'say \"COLOR\"'", "say \"COLOR\"", 0x07},
      {"@ 0,0 SAY \"a\" COLOR \"W+/B\"", "a", 0x1F},
      {"@ 0,0 SAY \"\" color 'gr+/n'  ", "", 0x0E},
      {"@ 0,0 SAY \"a\"COLOR\"BG/R\"", "a", 0x43},
      {"@ 0,0 SAY \"a\" COLOR \"15/1\"", "a", 0x1F},
      {"@ 0,0 SAY \"a\" COLOR \"0/15\"", "a", 0xF0},
      {"@ 0,0 SAY \"a\" COLOR \"+W/B\"", "a", 0x1F},
      {"@ 0,0 SAY \"a\" COLOR \"W*/R\"", "a", 0xC7},
      {"@ 0,0 SAY \"a\" COLOR \"RB\"", "a", 0x05},
      {"@ 0,0 SAY \"a\" COLOR \"/W\"", "a", 0x70},
      {"@ 0,0 SAY \"a\" COLOR \" N / W \"", "a", 0x70},
      {"@ 0,0 SAY \"a\" COLOR \"W/B,N/W,,GR+/N\"", "a", 0x17},  // the standard pair
  };
  for (const Case& c : cases) {
    const Statement& st = Read(c.line);
    // Stops at a fault, since the text below may then be null or left from the case before.
    ASSERT_EQ(st.fault, Fault::None) << c.line;
    EXPECT_EQ(st.kind, StatementKind::Say) << c.line;
    EXPECT_EQ(std::string(st.text.text, st.text.length), c.text) << c.line;
    EXPECT_EQ(st.attribute, c.attribute) << c.line;
  }
  // Nothing of a colour stays for the next line.
  Read("@ 0,0 SAY \"a\" COLOR \"W+/B\"");
  EXPECT_EQ(Read("@ 0,0 SAY \"a\"").attribute, 0x07);
}

TEST(ReadLine, NamesTheFaultOfABadLine) {
  // FNDOC(" takes 7 characters and ") takes 2, so 246 x's make exactly 255. A CR behind them is
  // dropped and the line passes; a blank makes it 256 and it fails, though it would be trimmed
  // later.
  const std::string longest = "FNDOC(\"" + std::string(kMaxLine - 9, 'x') + "\")";
  struct Case {
    std::string line;
    LineOf of;
    Fault fault;
    // Empty both where the fault gives no detail and where the piece named is empty, as with COLOR
    // and nothing behind it.
    const char* detail;
  } cases[] = {
      {longest + "\r", LineOf::File, Fault::None, ""},
      {longest + " ", LineOf::File, Fault::LineTooLong, ""},
      {"\xEF\xBB\xBF"
       "FNDOC()",
       LineOf::File, Fault::NotAStatement, ""},  // only on line 1
      {"DUMP", LineOf::Statement, Fault::NotAStatement, ""},
      {"* note", LineOf::Statement, Fault::NotAStatement, ""},
      {"FNNEW(1)", LineOf::File, Fault::UnknownRoutine, "FNNEW"},
      {"FNDOC(\"11)", LineOf::File, Fault::Unterminated, ""},
      {"FNDOC(1e5)", LineOf::File, Fault::NotALiteral, "1e5"},
      {"FNDOC(" + std::string(16, ',') + ")", LineOf::File, Fault::TooManyArguments, ""},
      {"FNDOC(1 2)", LineOf::File, Fault::NotALiteral, "1 2"},
      {"FNDOC(\"1\" 2)", LineOf::File, Fault::ExpectedComma, ""},
      {"FNDOC() x", LineOf::File, Fault::TextAfterCall, ""},
      {std::string("FNDOC()\0", 8), LineOf::File, Fault::TextAfterCall, ""},
      {"@ 1 SAY \"x\"", LineOf::File, Fault::BadSay, ""},
      {"@ 1.5, 0 SAY \"x\"", LineOf::File, Fault::BadSay, ""},
      {"@ 65536, 0 SAY \"x\"", LineOf::File, Fault::BadSay, ""},
      {"@ 1, 0 SAY 7", LineOf::File, Fault::BadSay, ""},
      {"@ 1, 0 SAY x", LineOf::File, Fault::BadSay, ""},
      {"@ 1, 0 SAY \"x", LineOf::File, Fault::BadSay, ""},
      {"@ 0,0 SAY \"a\"b\"", LineOf::File, Fault::TextAfterSay, "b\""},
      {"@ 0,0 SAY \"a\", \"b\"", LineOf::File, Fault::TextAfterSay, ", \"b\""},
      {"@ 0,0 SAY \"a\" COLOUR \"W\"", LineOf::File, Fault::TextAfterSay, "COLOUR \"W\""},
      {"@ 0,0 SAY \"a\" COLOR", LineOf::File, Fault::BadColor, ""},
      {"@ 0,0 SAY \"a\" COLOR W+/B", LineOf::File, Fault::BadColor, "W+/B"},
      {"@ 0,0 SAY \"a\" COLOR 31", LineOf::File, Fault::BadColor, "31"},
      {"@ 0,0 SAY \"a\" COLOR \"W+/B", LineOf::File, Fault::BadColor, "\"W+/B"},
      {"@ 0,0 SAY \"a\" COLOR \"W+/B\" x", LineOf::File, Fault::BadColor, "\"W+/B\" x"},
      {"@ 0,0 SAY \"a\" COLOR \"\"", LineOf::File, Fault::BadColor, "\"\""},
      {"@ 0,0 SAY \"a\" COLOR \"Y/B\"", LineOf::File, Fault::BadColor, "\"Y/B\""},
      {"@ 0,0 SAY \"a\" COLOR \"16/1\"", LineOf::File, Fault::BadColor, "\"16/1\""},
      {"@ 0,0 SAY \"a\" COLOR \"1W/B\"", LineOf::File, Fault::BadColor, "\"1W/B\""},
      {"@ 0,0 SAY \"a\" COLOR \"W/B/R\"", LineOf::File, Fault::BadColor, "\"W/B/R\""},
      {"@ 0,0 SAY \"a\" COLOR \"W/B,Q\"", LineOf::File, Fault::BadColor, "\"W/B,Q\""},
      {"@ 0,0 SAY \"a\" COLOR \",W/B\"", LineOf::File, Fault::BadColor, "\",W/B\""},
      {"DUMP now", LineOf::File, Fault::TextAfterWord, "DUMP"},
      {"KEYS Esc Hyper", LineOf::File, Fault::UnknownKey, "Hyper"},
      {"123()", LineOf::File, Fault::NotAStatement, ""},
  };
  for (const Case& c : cases) {
    // A new Statement for each case, so no fault or detail can come from the one before.
    Statement st;
    // The result and the fault must agree: true exactly when the fault is None.
    EXPECT_EQ(ReadLine(c.line.data(), c.line.size(), c.of, kNames, &st), c.fault == Fault::None)
        << c.line;
    EXPECT_EQ(st.fault, c.fault) << c.line;
    // A std::string must not be built from a null pointer, so a missing detail becomes "" with its
    // length of 0. The detail points into c.line, which lives as long as the cases.
    EXPECT_EQ(std::string(st.detail == nullptr ? "" : st.detail, st.detailLength), c.detail)
        << c.line;
  }
}

TEST(ReadLiteral, TakesTheTextWhole) {
  Statement st;
  EXPECT_TRUE(ReadLiteral("'x\"y'", 5, &st));
  // Built without the length on purpose of the NUL: this holds only if the text ends in one. The
  // double quote inside is kept, as only the outer pair delimits.
  EXPECT_EQ(std::string(st.args[0].text), "x\"y");
  // In turn: nothing at all, a blank in front, a quote never closed, a logical without its second
  // point, and a bare word.
  for (const char* bad : {"", " 1", "\"open", ".T", "abc"})
    EXPECT_FALSE(ReadLiteral(bad, std::strlen(bad), &st)) << bad;
}

}  // namespace
}  // namespace fn::statement
