// Writes an amount on the modelled screen and reads it back as the
// application's voucher entry does; scrolls a band and checks it is blank.
// Exits 0 when every answer is right.
#include <fnlib/fnlib.h>

#include <cstdio>

int main() {
  using fnlib::Value;
  fnlib::Run run;
  int wrong = 0;

  run.Say(5, 0, "Amount:  1,234.50");
  const Value amount = run.Call("FNIL", {Value::Integer(5), Value::Integer(17)});
  if (amount.Number() != 10) {
    std::printf("FNIL(5, 17) gave %s\n", amount.Literal().c_str());
    ++wrong;
  }
  if (run.Call("FNCURCHR", {Value::Integer(5), Value::Integer(0)}).Text() != "A") {
    std::puts("FNCURCHR(5, 0) is not \"A\"");
    ++wrong;
  }

  run.Say(10, 2, "to be scrolled away");
  run.Call("FNSCROLL",
           {Value::Character("U"), Value::Integer(10), Value::Integer(12), Value::Integer(0)});
  if (run.CharAt(10, 2) != ' ') {
    std::puts("FNSCROLL left the band unblanked");
    ++wrong;
  }
  if (run.Call("DOSVER").Number() != 5) ++wrong;
  return wrong == 0 ? 0 : 1;
}
