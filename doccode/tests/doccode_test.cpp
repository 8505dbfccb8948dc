// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

// One call and its answer. The inputs include texts longer than a code: "11X" still answers "CR"
// because only the first two characters are compared, while " 11" finds no row because blanks are
// not trimmed.
struct Case {
  const char* routine;
  const char* input;
  std::string expected;
};

// Every row of every table, the no-match answers and the listed edge cases.
// clang-format off
const Case kCases[] = {
    {"FNDOC", "11", "CR"}, {"FNDOC", "12", "CP"}, {"FNDOC", "13", "BR"}, {"FNDOC", "14", "BP"},
    {"FNDOC", "15", "GJ"}, {"FNDOC", "16", "PJ"}, {"FNDOC", "17", "SJ"}, {"FNDOC", "18", "DN"},
    {"FNDOC", "19", "CN"}, {"FNDOC", "UL", "UL"}, {"FNDOC", "10", "  "}, {"FNDOC", "09", "  "},
    {"FNDOC", "1", "  "},  {"FNDOC", "ul", "  "}, {"FNDOC", "", "  "},   {"FNDOC", "11X", "CR"},
    {"FNDOC", " 11", "  "},

    {"FNRDOC", "CR", "11"}, {"FNRDOC", "CP", "12"}, {"FNRDOC", "BR", "13"},
    {"FNRDOC", "BP", "14"}, {"FNRDOC", "GJ", "15"}, {"FNRDOC", "PJ", "16"},
    {"FNRDOC", "SJ", "17"}, {"FNRDOC", "DN", "18"}, {"FNRDOC", "CN", "19"},
    {"FNRDOC", "UL", "UL"}, {"FNRDOC", "AL", "XX"}, {"FNRDOC", "cr", "XX"},
    {"FNRDOC", "CJ", "XX"}, {"FNRDOC", "DJ", "XX"}, {"FNRDOC", "C", "XX"},
    {"FNRDOC", "", "XX"},   {"FNRDOC", "CRX", "11"}, {"FNRDOC", "11", "XX"},

    {"FNREV", "11", "88"}, {"FNREV", "12", "87"}, {"FNREV", "13", "86"}, {"FNREV", "14", "85"},
    {"FNREV", "15", "84"}, {"FNREV", "16", "02"}, {"FNREV", "17", "01"}, {"FNREV", "18", "81"},
    {"FNREV", "19", "80"}, {"FNREV", "UL", "99"}, {"FNREV", "10", "  "}, {"FNREV", "", "  "},
    {"FNREV", "1", "  "},

    {"FNLDDOC", "11", "23"}, {"FNLDDOC", "12", "24"}, {"FNLDDOC", "13", "25"},
    {"FNLDDOC", "14", "26"}, {"FNLDDOC", "15", "27"}, {"FNLDDOC", "16", "22"},
    {"FNLDDOC", "17", "21"}, {"FNLDDOC", "18", "28"}, {"FNLDDOC", "19", "29"},
    {"FNLDDOC", "UL", "UL"}, {"FNLDDOC", "10", "10"}, {"FNLDDOC", "09", "09"},
    {"FNLDDOC", "1", "1"},   {"FNLDDOC", "", ""},     {"FNLDDOC", "12XYZ", "24"},
    {"FNLDDOC", "ABC", "AB"}, {"FNLDDOC", "ul", "ul"},
};
// clang-format on

TEST(DocCodes, EveryRowAndEdgeCase) {
  ModelPc pc;
  ProgramRun run(pc);
  // The whole table goes through a single run, and a mismatch prints the routine and its input, so
  // the failing row can be found without counting.
  for (const Case& c : kCases) {
    EXPECT_EQ(run.Call(c.routine, {Value::Character(c.input)}), Value::Character(c.expected))
        << c.routine << "(\"" << c.input << "\")";
  }
}

// The conversions read a null text as the empty one, so a missing or wrongly typed parameter must
// give the no-match answer: blanks, "XX", or for FNLDDOC an empty text, since it hands back what
// it was given.
TEST(DocCodes, NonCharacterParameterAnswersAsTheEmptyText) {
  ModelPc pc;
  ProgramRun run(pc);
  const std::vector<std::vector<Value>> params = {
      {}, {Value::Integer(11)}, {Value::Logical(true)}, {Value::Nil()}};
  for (const auto& p : params) {
    EXPECT_EQ(run.Call("FNDOC", p), Value::Character("  "));
    EXPECT_EQ(run.Call("FNREV", p), Value::Character("  "));
    EXPECT_EQ(run.Call("FNRDOC", p), Value::Character("XX"));
    EXPECT_EQ(run.Call("FNLDDOC", p), Value::Character(""));
  }
}

// The calls share one run and their order matters: each answer is followed by one that would show
// characters left over from it.
TEST(DocCodes, CallsDoNotInfluenceEachOther) {
  ModelPc pc;
  ProgramRun run(pc);
  EXPECT_EQ(run.Call("FNRDOC", {Value::Character("CR")}), Value::Character("11"));
  EXPECT_EQ(run.Call("FNRDOC", {Value::Character("ZZ")}), Value::Character("XX"));
  // A short answer after a full one leaves nothing of the earlier text.
  EXPECT_EQ(run.Call("FNLDDOC", {Value::Character("16")}), Value::Character("22"));
  // Copying two characters of "1" brings its terminator along, which lands on the second "2" of
  // the earlier "22".
  EXPECT_EQ(run.Call("FNLDDOC", {Value::Character("1")}), Value::Character("1"));
  // Nothing is copied from an empty text, so here only the clearing at the start of LdDoc removes
  // the earlier "1".
  EXPECT_EQ(run.Call("FNLDDOC", {Value::Character("")}), Value::Character(""));
}

// The orders the index files were built in.
TEST(DocCodes, OrderingCodesSortTheVoucherTypes) {
  ModelPc pc;
  ProgramRun run(pc);
  struct Voucher {
    std::string code, type, key;
  };
  // Sorts the codes by the key the routine under test gives them, then lists their voucher types,
  // each followed by a blank. This is why the expected texts end in a blank.
  auto sorted = [&](const char* routine, std::vector<std::string> codes) {
    std::vector<Voucher> v;
    for (const auto& c : codes)
      v.push_back({c, run.Call("FNDOC", {Value::Character(c)}).text,
                   run.Call(routine, {Value::Character(c)}).text});
    // std::sort may reorder equal keys, but the keys in each tested table differ, so the order is
    // fully determined.
    std::sort(v.begin(), v.end(), [](const Voucher& a, const Voucher& b) { return a.key < b.key; });
    std::string order;
    for (const auto& x : v) order += x.type + " ";
    return order;
  };
  const std::vector<std::string> nine = {"11", "12", "13", "14", "15", "16", "17", "18", "19"};
  // Code 17 gets key 21 and 16 gets 22, so SJ and PJ come before 11 (CR) with key 23.
  EXPECT_EQ(sorted("FNLDDOC", nine), "SJ PJ CR CP BR BP GJ DN CN ");
  std::vector<std::string> ten = nine;
  ten.push_back("UL");
  // Here the keys of 11 to 15 fall from 88 to 84, which reverses those types; 17 and 16 still lead
  // with 01 and 02, and UL closes with 99.
  EXPECT_EQ(sorted("FNREV", ten), "SJ PJ CN DN GJ BP BR CP CR UL ");
}

}  // namespace
}  // namespace fn
