// SPDX-License-Identifier: MIT
// FNRUN.COM's run time beside the host's: the same parameters must read
// the same, and results print as the same literals. Its file holds no
// real-mode code, so it is built and run here too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "realmode/frame.h"
#include "frame/frame.h"
#include "frame/value.h"
#include "statement/printer.h"

namespace fn::dos {
namespace {

using statement::Literal;
using statement::ValueKind;

Literal Floating(double d) {
  Literal v;
  v.kind = ValueKind::Floating;
  v.floating = d;
  return v;
}

TEST(DosFrame, FloatingParametersReadAsTheHostFrameReadsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           1.0,
                           -1.0,
                           1.5,
                           -1.5,
                           65535.9,
                           65536.0,
                           65536.7,
                           -65536.0,
                           -65537.5,
                           4.5e9,
                           -4.5e9,
                           9.3e18,
                           1.2345678e22,
                           -1.2345678e22,
                           0x1p52 + 3,
                           0x1p53 + 2,
                           0x1p63 + 0x1p11,
                           0x1p67 + 0x1p15,
                           1e308,
                           5e-324,
                           inf,
                           -inf,
                           std::numeric_limits<double>::quiet_NaN()};
  for (double d : values) {
    Frame host;
    const Value param = Value::Floating(d);
    host.Enter({&param, 1});
    DosFrame dos;
    const Literal v = Floating(d);
    dos.Enter(&v, 1);
    EXPECT_EQ(dos.ParamInt(1), host.ParamInt(1)) << d;
  }
}

TEST(DosFrame, ParametersByNumberAndTheReferenceForm) {
  Literal args[3];
  args[0].kind = ValueKind::Character;
  args[0].text = "AB";
  args[0].length = 2;
  args[1].kind = ValueKind::Integer;
  args[1].integer = 70000;  // low 16 bits: 4464
  args[2].kind = ValueKind::Logical;
  args[2].logical = true;
  DosFrame f;
  f.Enter(args, 3);
  EXPECT_STREQ(f.ParamString(1), "AB");
  EXPECT_EQ(f.ParamString(2), nullptr);
  EXPECT_EQ(f.ParamString(4), nullptr);
  EXPECT_EQ(f.ParamInt(2), 4464);
  EXPECT_EQ(f.ParamInt(1), 0);
  EXPECT_EQ(f.ParamInt(0), 0);
  fn::ReferenceArgs ref;
  f.ReferenceArgs(ref);
  ASSERT_EQ(ref.count, 3);
  const RefParam* refs = ref.refs;
  EXPECT_EQ(refs[0].type, RefType::Character);
  EXPECT_EQ(refs[1].type, RefType::Numeric);
  EXPECT_EQ(*static_cast<const double*>(refs[1].value), 70000.0);
  EXPECT_EQ(*static_cast<const uint16_t*>(refs[2].value), 1);
}

std::string Printed(const Literal& v) {
  char out[4 * kResultSize + 3];  // as FNRUN.COM prints a line
  statement::AppendLiteral(v, out, 0, sizeof out);
  return out;
}

TEST(DosFrame, ResultsPrintAsTheHostPrintsThem) {
  DosFrame f;
  f.Enter(nullptr, 0);
  EXPECT_EQ(Printed(f.Result()), "NIL");
  for (uint16_t n : {0, 1, 7683, 32767, 32768, 65535}) {
    f.ReturnInt(n);
    EXPECT_EQ(Printed(f.Result()), ToLiteral(Value::Integer(static_cast<int16_t>(n)))) << n;
  }
  f.ReturnLogical(2);
  EXPECT_EQ(Printed(f.Result()), ".T.");
  f.ReturnLogical(0);
  EXPECT_EQ(Printed(f.Result()), ".F.");
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  f.ReturnString(all.c_str());
  EXPECT_EQ(Printed(f.Result()), ToLiteral(Value::Character(all)));
  f.ReturnString(nullptr);
  EXPECT_EQ(Printed(f.Result()), "\"\"");
}

TEST(DosFrame, ALongResultIsCutAtItsAreaAndPrintingAtTheOutput) {
  DosFrame f;
  const std::string text(1000, 'x');
  f.ReturnString(text.c_str());
  EXPECT_EQ(f.Result().length, kResultSize - 1);
  char small[8];
  EXPECT_EQ(statement::AppendLiteral(f.Result(), small, 0, sizeof small), sizeof small - 1);
  EXPECT_STREQ(small, "\"xxxxxx");
}

}  // namespace
}  // namespace fn::dos
