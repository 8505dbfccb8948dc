#include <gtest/gtest.h>

#include "platform/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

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
    FAIL() << "no error";
  } catch (const UnknownRoutine& e) {
    EXPECT_EQ(e.Name(), "NOSUCH");
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos);
  }
}

TEST(ProgramRun, EveryRoutineInTheTableHasItsEntry) {
  for (const Routine* r : ProgramRun::Table().All()) {
    if (r->form == Form::Plain)
      EXPECT_NE(r->plain, nullptr) << r->name;
    else
      EXPECT_NE(r->reference, nullptr) << r->name;
    EXPECT_EQ(ProgramRun::Table().Find(r->name), r) << "duplicate name " << r->name;
  }
}

}  // namespace
}  // namespace fn
