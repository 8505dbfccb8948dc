// SPDX-License-Identifier: MIT
// Converts a few document codes both ways, as an index key does, prints
// each call with its answer and exits 0 when every answer is the one the
// table gives.
#include <fnlib/fnlib.h>

#include <cstdio>

int main() {
  using fnlib::Value;
  std::printf("fnlib %s (built against %s)\n", fnlib::VersionString(), FNLIB_VERSION_STRING);
  fnlib::Run run;
  const fnlib::Routine fnldDoc = fnlib::Run::Find("FNLDDOC");  // found once, called often

  struct Case {
    fnlib::Routine routine;
    Value param;
    const char* answer;
  };
  const Case cases[] = {
      {fnlib::Run::Find("FNDOC"), Value::Character("11"), "CR"},
      {fnlib::Run::Find("FNRDOC"), Value::Character("CR"), "11"},
      {fnlib::Run::Find("FNRDOC"), Value::Character("ZZ"), "XX"},
      {fnlib::Run::Find("FNREV"), Value::Character("UL"), "99"},
      {fnldDoc, Value::Character("1"), "1"},
      // A number where a code belongs answers the no-match text.
      {fnlib::Run::Find("FNDOC"), Value::Integer(11), "  "},
  };
  int wrong = 0;
  for (const Case& c : cases) {
    const Value v = run.Call(c.routine, {c.param});
    std::printf("%s(%s) = %s\n", c.routine.Name(), c.param.Literal().c_str(), v.Literal().c_str());
    if (v.Text() != c.answer) {
      std::fprintf(stderr, "  wrong: the table gives \"%s\"\n", c.answer);
      ++wrong;
    }
  }
  if (wrong != 0) return 1;
  std::printf("%zu calls, every answer the table's\n", sizeof cases / sizeof cases[0]);
  return 0;
}
