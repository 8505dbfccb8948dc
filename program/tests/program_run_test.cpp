// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

// Checks ProgramRun from two sides: Call, which takes a routine's name and a list of values, and
// Invoke, which takes a Routine and a RunTime that the caller supplies. Each test that runs
// routines builds its own model platform first and hands it to ProgramRun, so no test sees
// another's screen or keys. The table tests need no platform, since Table() is reached without an
// instance.
TEST(ProgramRun, CallsByNameWithoutRegardToCase) {
  ModelPc pc;
  ProgramRun run(pc);
  EXPECT_EQ(run.Call("fndoc", {Value::Character("11")}), Value::Character("CR"));
  EXPECT_EQ(run.Call("FnRev", {Value::Character("UL")}), Value::Character("99"));
}

TEST(ProgramRun, UnknownNameIsAnErrorThatNamesIt) {
  ModelPc pc;
  ProgramRun run(pc);
  try {
    run.Call("NOSUCH", {});
    // Reached only when Call returns normally; an exception of another type passes the catch and
    // fails the test too.
    FAIL() << "no error";
  } catch (const UnknownRoutine& e) {
    EXPECT_EQ(e.Name(), "NOSUCH");
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos);
  }
}

// Each subsystem's rows, as its folder lists them, in the table's order.
template <class Subsystem>
void CheckRowsInTable(size_t& at) {
  const auto& all = ProgramRun::Table().All();
  for (const auto& row : Routines<Subsystem>::rows) {
    ASSERT_LT(at, all.size()) << row.name << " is not in the table";
    const Routine* r = all[at++];
    EXPECT_STREQ(r->name, row.name);
    EXPECT_EQ(ProgramRun::Table().Find(row.name), r) << row.name;
    EXPECT_EQ(r->form, row.referenceForm ? Form::Reference : Form::Plain) << row.name;
    EXPECT_EQ(r->about, &row.about) << row.name;
  }
}

TEST(ProgramRun, TheTableHoldsEveryRowOfEveryFolderOnceInFolderOrder) {
  size_t at = 0;
#define FN_CHECK(Class, member) CheckRowsInTable<Class>(at);
  FN_SUBSYSTEMS(FN_CHECK)
#undef FN_CHECK
  EXPECT_EQ(at, ProgramRun::Table().All().size()) << "the table holds a routine of no row";
}

// The application's routines are all there, SOUND alone in the reference
// form; a folder may add others.
TEST(ProgramRun, TheTableHoldsTheApplicationsRoutines) {
  const char* names[] = {"FNDOC",    "FNRDOC",   "FNREV",    "FNLDDOC",  "FNIL",     "FNDEFGET",
                         "FNCURCHR", "FNCSCAN1", "FNCSCAN2", "FNWINDOW", "FNSCROLL", "GRAPHICS",
                         "FNVIEW",   "DOSVER",   "CPU",      "FNLANNUM", "FNFILES",  "FNCHDIR",
                         "FNMKDIR",  "FNRMDIR",  "SOUND",    "FNMRESET"};
  for (const char* name : names) {
    const Routine* r = ProgramRun::Table().Find(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->form, std::string(name) == "SOUND" ? Form::Reference : Form::Plain) << name;
  }
}

// Every row says what it takes and answers, in words that fit a line of
// the routine list, and an answer range that is one.
TEST(ProgramRun, EveryRowTellsItsParametersAndAnswer) {
  for (const Routine* r : ProgramRun::Table().All()) {
    ASSERT_NE(r->about, nullptr) << r->name;
    const std::string parameters = r->about->parameters, answer = r->about->help;
    EXPECT_TRUE(parameters.size() >= 2 && parameters.front() == '(' && parameters.back() == ')')
        << r->name << parameters;
    EXPECT_FALSE(answer.empty()) << r->name;
    EXPECT_LE(answer.size(), 80u - 24u) << r->name;
    EXPECT_LE(r->about->answers.low, r->about->answers.high) << r->name;
  }
}

TEST(ProgramRun, EveryRoutineInTheTableHasItsEntry) {
  for (const Routine* r : ProgramRun::Table().All()) {
    if (r->form == Form::Plain)
      EXPECT_NE(r->plain, nullptr) << r->name;
    else
      EXPECT_NE(r->reference, nullptr) << r->name;
    // Find gives one entry per name, so a second entry with the same name would get the first
    // one's address back and differ from r.
    EXPECT_EQ(ProgramRun::Table().Find(r->name), r) << "duplicate name " << r->name;
  }
}

// A platform that hears each call's start and end, and whether the screen
// changed meanwhile.
class Listening : public ModelPc {
 public:
  void RoutineStarted() override { heard += "("; }
  void RoutineEnded() override { heard += ")"; }
  // Keeps growing over the object's life, so later checks include the brackets of earlier calls.
  std::string heard;
};

TEST(ProgramRun, ThePlatformHearsEveryCallStartAndEnd) {
  Listening pc;
  ProgramRun run(pc);
  run.Call("FNDOC", {Value::Character("11")});
  run.Call("SOUND", {Value::Integer(440), Value::Integer(1)});  // the reference form
  EXPECT_EQ(pc.heard, "()()");
  // A routine that leaves by an exception (no key left) still ends.
  EXPECT_THROW(run.Call("GRAPHICS", {}), NoMoreKeys);
  EXPECT_EQ(pc.heard, "()()()");
}

// A caller with a run time of its own feeds the parameters straight in.
class OneText final : public RunTime {
 public:
  explicit OneText(const char* text) : text_(text) {}
  const char* ParamString(int n) override { return n == 1 ? text_ : nullptr; }
  uint16_t ParamInt(int) override { return 0; }
  void ReturnInt(uint16_t) override {}
  void ReturnLogical(uint16_t) override {}
  void ReturnString(const char* text) override { result = text == nullptr ? "" : text; }
  void ReturnNil() override {}
  std::string result;

 private:
  // Only the pointer is kept, so the text must outlive this object; a string literal does.
  const char* text_;
};

TEST(ProgramRun, InvokesWithTheCallersRunTime) {
  Listening pc;
  ProgramRun run(pc);
  OneText rt("16");
  run.Invoke(*ProgramRun::Table().Find("FNLDDOC"), rt);
  EXPECT_EQ(rt.result, "22");
  EXPECT_EQ(pc.heard, "()");
}

}  // namespace
}  // namespace fn
