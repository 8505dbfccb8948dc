// Converts a few document codes both ways, as an index key does, and exits
// 0 when every answer is the one the table gives.
#include <fnlib/fnlib.h>

#include <cstdio>

int main() {
  using fnlib::Value;
  fnlib::Run run;
  const fnlib::Routine fnldDoc = fnlib::Run::Find("FNLDDOC");  // found once, called often

  struct Case {
    const char* routine;
    const char* param;
    const char* answer;
  };
  const Case cases[] = {
      {"FNDOC", "11", "CR"},
      {"FNRDOC", "CR", "11"},
      {"FNRDOC", "ZZ", "XX"},
      {"FNREV", "UL", "99"},
  };
  int wrong = 0;
  for (const Case& c : cases) {
    const Value v = run.Call(c.routine, {Value::Character(c.param)});
    if (v.Text() != c.answer) {
      std::printf("%s(\"%s\") gave %s, not \"%s\"\n", c.routine, c.param, v.Literal().c_str(),
                  c.answer);
      ++wrong;
    }
  }
  if (run.Call(fnldDoc, {Value::Character("1")}).Text() != "1") ++wrong;
  // A number where a code belongs answers the no-match text.
  if (run.Call("FNDOC", {Value::Integer(11)}).Text() != "  ") {
    std::puts("FNDOC(11) is not two blanks");
    ++wrong;
  }
  return wrong == 0 ? 0 : 1;
}
