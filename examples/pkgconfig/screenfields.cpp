// SPDX-License-Identifier: MIT
// Writes an amount on the modelled screen and reads it back as the
// application's voucher entry does; scrolls a band and checks it is blank.
// Prints each step with its answer and exits 0 when every answer is right.
#include <fnlib/fnlib.h>

#include <cstdio>
#include <string>

namespace {

int wrong = 0;

// Prints a call and its answer, and counts the answer wrong unless it is
// the one expected.
void Check(const char* call, const fnlib::Value& answer, const fnlib::Value& expected) {
  std::printf("%s = %s\n", call, answer.Literal().c_str());
  if (answer != expected) {
    std::fprintf(stderr, "  wrong: expected %s\n", expected.Literal().c_str());
    ++wrong;
  }
}

}  // namespace

int main() {
  using fnlib::Value;
  fnlib::Run run;

  run.Say(5, 0, "Amount:  1,234.50");
  std::puts("@ 5,0 SAY \"Amount:  1,234.50\"");
  Check("FNIL(5, 17)", run.Call("FNIL", {Value::Integer(5), Value::Integer(17)}),
        Value::Integer(10));
  Check("FNCURCHR(5, 0)", run.Call("FNCURCHR", {Value::Integer(5), Value::Integer(0)}),
        Value::Character("A"));

  const std::string text = "to be scrolled away";
  run.Say(10, 2, text);
  std::printf("@ 10,2 SAY \"%s\"\n", text.c_str());
  // A count of 0 blanks the band, columns 2 to 78.
  run.Call("FNSCROLL",
           {Value::Character("U"), Value::Integer(10), Value::Integer(12), Value::Integer(0)});
  Check("FNSCROLL(\"U\", 10, 12, 0), then row 10 where the text stood",
        Value::Character(run.RowText(10).substr(2, text.size())),
        Value::Character(std::string(text.size(), ' ')));
  Check("DOSVER()", run.Call("DOSVER"), Value::Integer(5));
  if (wrong != 0) return 1;
  std::puts("every answer right");
  return 0;
}
