// SPDX-License-Identifier: MIT
// Numbers read and printed without a floating-point library, checked
// against the C library, which reads and prints them correctly rounded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "statement/number.h"

namespace fn::statement {
namespace {

// The copy through memcpy gives the exact pattern without an aliasing cast. It lets a test name
// doubles that are awkward to write, as Bits(1), the smallest subnormal.
double Bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

uint64_t BitsOf(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A refused text is recorded as a failure but does not stop the test; the caller then gets v as
// ReadNumber left it.
Literal Read(const std::string& text) {
  Literal v;
  EXPECT_TRUE(ReadNumber(text.data(), text.size(), &v)) << text;
  return v;
}

// The bits of what the C library reads, for a text that holds a point.
void ExpectNearest(const std::string& text) {
  const Literal v = Read(text);
  // ASSERT leaves only this helper, so a loop that calls it still goes on to its next text.
  ASSERT_EQ(v.kind, ValueKind::Floating) << text;
  // Comparing bits instead of values catches a lost sign: == holds 0.0 and -0.0 to be equal.
  EXPECT_EQ(BitsOf(v.floating), BitsOf(std::strtod(text.c_str(), nullptr))) << text;
}

TEST(ReadNumber, GivesTheNearestDouble) {
  // The doubles around 3 explain the first three texts: the next one down is about 4.4e-16 away,
  // so the tie lies about 2.2e-16 below 3. Above 2^53 doubles are 2 apart, so 9007199254740993 is
  // a tie that goes down to ...992, and 9007199254740995 one that goes up to ...996. The last
  // pieces, from the lone "1" on, join into a single text.
  for (const char* text : {
           "2.9999999999999999",  // nearer 3 than the double below it
           "2.99999999999999977795539507496869191527366638183593749",  // just below the tie
           "2.99999999999999977795539507496869191527366638183593750",  // the tie: to even, 3
           "0.1",
           "0.3",
           "-0.0",
           "+.5",
           "5.",
           "00000.000000",
           "0.000000000000000000000000000001",
           "123456789012345678901234567890.5",
           "9007199254740993.0",
           "9007199254740995.0",
           "1"
           "000000000000000000000000000000000000000000000000000000000000000000000000000000"
           "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
           "000000000000000000000000000000000000000000000000000000000000000000000000000000.0",
       })
    ExpectNearest(text);
  // 254 characters with a value near 1e252: many more digits than a 64-bit integer holds, yet well
  // inside the range of a double.
  ExpectNearest(std::string(252, '9') + ".5");
}

TEST(ReadNumber, ReadsRandomDecimalsAsTheCLibraryDoes) {
  // The fixed seed makes each run read the same texts, so a failure can be repeated.
  std::mt19937_64 random(18);
  for (int n = 0; n < 3000; ++n) {
    std::string text = random() % 2 ? "-" : "";
    const int whole = static_cast<int>(random() % 25), fraction = static_cast<int>(random() % 40);
    for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
    text += '.';
    for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
    // With no digit on either side the text would be a lone point, which ReadNumber refuses; this
    // makes it ".7".
    if (whole + fraction == 0) text += '7';
    ExpectNearest(text);
  }
  // The digits of exact doubles, and ties between neighbours: the hard cases.
  for (int n = 0; n < 2000; ++n) {
    // The remainder stays below the bit pattern of infinity, so d is finite and not negative, and
    // its exponents spread over the whole range.
    const double d = Bits(random() % 0x7FF0000000000000ull);
    char exact[1200];
    std::snprintf(exact, sizeof exact, "%.1100f", d);
    // The cut keeps the text short enough to be read. It may change the value, which does no harm
    // since both readers get the same text. A double of 250 or more whole digits loses its point
    // here, but is still expected as Floating because it is far above 2^53.
    ExpectNearest(std::string(exact).substr(0, 250));
  }
  for (int n = 0; n < 2000; ++n) {
    // Between 1 and 2^53 the halfway point of two neighbours is exact in a
    // long double and has at most 53 decimals.
    const double d = Bits((1023 + random() % 52) << 52 | (random() & ((1ull << 52) - 1)));
    char tie[200];
    // Sixty decimals are more than the 53 needed, so printing rounds nothing and the text is the
    // tie itself. It takes at most 16 digits, a point and 60 decimals, well within the buffer.
    std::snprintf(tie, sizeof tie, "%.60Lf",
                  (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2);
    ExpectNearest(tie);
  }
}

TEST(ReadNumber, WholeNumbersBelowTwoToTheFiftyThirdStayIntegers) {
  // The field that does not belong to the kind is expected to stay 0. 9007199254740991 is 2^53 -
  // 1, the last integer; two higher the kind is Floating and the value rounds to 9007199254740992.
  // A point alone, as in "3.", also makes it Floating.
  struct Case {
    const char* text;
    ValueKind kind;
    int64_t integer;
    double floating;
  } cases[] = {
      {"12", ValueKind::Integer, 12, 0},
      {"-3", ValueKind::Integer, -3, 0},
      {"+007", ValueKind::Integer, 7, 0},
      {"-0", ValueKind::Integer, 0, 0},
      {"65539", ValueKind::Integer, 65539, 0},
      {"9007199254740991", ValueKind::Integer, 9007199254740991, 0},
      {"9007199254740993", ValueKind::Floating, 0, 9007199254740992.0},
      {"99999999999999999999", ValueKind::Floating, 0, 1e20},
      {"3.", ValueKind::Floating, 0, 3.0},
  };
  for (const Case& c : cases) {
    const Literal v = Read(c.text);
    EXPECT_EQ(v.kind, c.kind) << c.text;
    EXPECT_EQ(v.integer, c.integer) << c.text;
    EXPECT_EQ(v.floating, c.floating) << c.text;
  }
}

TEST(ReadNumber, RefusesWhatIsNoNumber) {
  Literal v;
  // Signs without digits, exponents, hexadecimal and surrounding blanks are all refused. strtod
  // would take several of these, so it can't serve as the reference here.
  for (const char* text :
       {"", "-", "+", ".", "-.", "1.2.3", "12x", "1e5", " 1", "1 ", "--1", "0x10"})
    EXPECT_FALSE(ReadNumber(text, std::strlen(text), &v)) << text;
  // The limit itself is accepted and one digit more is refused, which pins the comparison on both
  // sides.
  const std::string longest(kMaxNumberLength, '9');
  EXPECT_TRUE(ReadNumber(longest.data(), longest.size(), &v));
  EXPECT_FALSE(ReadNumber((longest + "9").data(), longest.size() + 1, &v));
}

TEST(WholeLow16, DropsTheFractionAndKeepsTheLowSixteenBits) {
  const double inf = std::numeric_limits<double>::infinity();
  // The expected values are the truncated number modulo 65536: 65539.5 gives 65539 - 65536 = 3,
  // -65533 + 65536 = 3, and -2.999 becomes -2, which is 0xFFFE. 1e20 is a multiple of 2^20, so its
  // low bits are 0. Infinities and NaN give 0.
  struct Case {
    double value;
    uint16_t expected;
  } cases[] = {
      {0.0, 0},          {-0.0, 0},    {0.5, 0},
      {-0.5, 0},         {2.999, 2},   {-2.999, 0xFFFE},
      {65535.9, 0xFFFF}, {65536.0, 0}, {65539.5, 3},
      {-65533.0, 3},     {1e20, 0},    {-1.0, 0xFFFF},
      {4294967299.0, 3}, {inf, 0},     {-inf, 0},
      {std::nan(""), 0}, {Bits(1), 0}, {9007199254740993.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeLow16(c.value), c.expected) << c.value;
}

std::string Printed(double d) {
  char out[64];
  const size_t n = AppendDouble(d, out, 0, sizeof out);
  return std::string(out, n);
}

TEST(AppendDouble, PrintsAsPrintfPercentPointFifteenG) {
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937_64 random(437);
  // The fixed values sit where the format changes: 1e14 prints in full but 1e15 as 1e+15, 0.0001
  // stays fixed but 0.00001 becomes 1e-05, and 9999999999999995 rounds up to a new power, 1e+16.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                3.0,
                                0.25,
                                1e20,
                                1e15,
                                1e14,
                                999999999999999.0,
                                9999999999999995.0,
                                0.0001,
                                0.00001,
                                0.1 + 0.2,
                                1.5e-300,
                                Bits(1),
                                1.7976931348623157e308,
                                -2.5,
                                123456.789,
                                inf,
                                -inf,
                                0.30000000000000004,
                                2.9999999999999999,
                                1e-5,
                                5e-324};
  // Sign and fraction are random. The exponent field stops at 0x7FE, so infinity and NaN can't
  // arise, while field 0 brings in subnormals.
  for (int n = 0; n < 5000; ++n)
    values.push_back(Bits((random() & ~0x7FF0000000000000ull) | (random() % 0x7FF) << 52));
  // Short decimals from 0 to 99.999, where trailing zeros must go: 2500 / 1000 prints as 2.5.
  for (int n = 0; n < 2000; ++n) values.push_back(static_cast<double>(random() % 100000) / 1000);
  for (double d : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", d);
    EXPECT_EQ(Printed(d), expected);
  }
  // NaN is checked apart, because C libraries may print it with a sign or extra text.
  EXPECT_EQ(Printed(std::nan("")), "nan");
}

TEST(AppendDouble, CutsAtTheBuffersEnd) {
  // Room for five characters and the NUL, so the number is cut after "-1234" and the result counts
  // what was written.
  char out[6];
  EXPECT_EQ(AppendDouble(-123456.5, out, 0, sizeof out), 5u);
  EXPECT_STREQ(out, "-1234");
}

TEST(AppendWhole, WritesEverySixtyFourBitNumber) {
  for (uint64_t n :
       {uint64_t{0}, uint64_t{9}, uint64_t{65536}, uint64_t{18446744073709551615ull}}) {
    // The largest 64-bit number has 20 digits. The string is built from the count, so the check
    // does not rely on a NUL.
    char out[21];
    const size_t count = AppendWhole(n, out);
    EXPECT_EQ(std::string(out, count), std::to_string(n));
  }
}

}  // namespace
}  // namespace fn::statement
