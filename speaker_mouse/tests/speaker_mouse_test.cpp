// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

struct Sounded {
  std::vector<PortWrite> writes;
  std::vector<Tone> tones;
  uint64_t spun;
  Value result;
};

Sounded RunSound(std::vector<Value> args, uint8_t port61 = 0x30) {
  ModelSettings s;
  s.port61 = port61;
  ModelPc pc(s);
  ProgramRun run(pc);
  Value result = run.Call("SOUND", std::move(args));
  return {pc.PortWrites().Vector(), pc.Tones().Vector(), pc.SpunIterations(), result};
}

Value Bytes(const char* text) { return Value::Character(text); }

// Port writes as "42 E7", for readable comparisons.
std::vector<std::string> Text(const std::vector<PortWrite>& writes) {
  std::vector<std::string> out;
  char line[8];
  for (const PortWrite& w : writes) {
    std::snprintf(line, sizeof line, "%02X %02X", w.port, w.value);
    out.push_back(line);
  }
  return out;
}

TEST(SoundTone, CounterPortBytesAndSteps) {
  struct Case {
    int64_t pitch;
    int64_t duration;
    uint16_t counter;
  };
  // clang-format off
  const Case cases[] = {
      {100, 1, 999},    // E7h then 03h
      {440, 5, 4400},
      {1000, 2, 10020},
      {2, 1, 19},       // the highest tone
      {6279, 1, 62758}, // the lowest tone
      {440, 6553, 4400},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Sounded s = RunSound({Value::Integer(c.pitch), Value::Integer(c.duration)});
    EXPECT_EQ(s.result, Value::Nil());
    const std::vector<PortWrite> expected = {
        {0x42, static_cast<uint8_t>(c.counter & 0xFF)},
        {0x42, static_cast<uint8_t>(c.counter >> 8)},
        {0x61, 0x33},
        {0x61, 0x30},
    };
    EXPECT_EQ(Text(s.writes), Text(expected)) << "P=" << c.pitch;
    ASSERT_EQ(s.tones.size(), 1u);
    EXPECT_EQ(s.tones[0].counter, c.counter);
    const uint64_t iterations = 10u * 260u * static_cast<uint64_t>(c.duration);
    EXPECT_EQ(s.tones[0].iterations, iterations);
    EXPECT_EQ(s.spun, iterations);  // none spent outside the tone
  }
  EXPECT_EQ(Text(RunSound({Value::Integer(100), Value::Integer(1)}).writes),
            (std::vector<std::string>{"42 E7", "42 03", "61 33", "61 30"}));
}

TEST(SoundTone, KeepsTheOtherBitsOfPort61) {
  for (uint8_t before : {uint8_t{0x30}, uint8_t{0xFC}, uint8_t{0x00}, uint8_t{0x4D}}) {
    const Sounded s = RunSound({Value::Integer(440), Value::Integer(1)}, before);
    ASSERT_EQ(s.writes.size(), 4u);
    EXPECT_EQ(s.writes[2].value, before | 0x03);
    EXPECT_EQ(s.writes[3].value, before & 0xFC);
  }
}

TEST(SoundTone, PitchOutOfRangeSoundsNothingAndTouchesNoPort) {
  // clang-format off
  const Value pitches[] = {
      Value::Integer(0),      Value::Integer(1),        Value::Integer(6280),
      Value::Integer(65535),  Value::Integer(65536 + 440), Value::Integer(-440),
      Value::Floating(1.99),  Value::Floating(6280.0),  Value::Floating(1e300),
      Value::Floating(-std::numeric_limits<double>::infinity()),
      Value::Floating(std::numeric_limits<double>::quiet_NaN()),
      Value::Nil(),           Value::Logical(true),     Bytes(""),
      Bytes("\x01"),          Value::Character(std::string("\x89\x18", 2)),  // 6281
  };
  // clang-format on
  for (const Value& p : pitches) {
    const Sounded s = RunSound({p, Value::Integer(5)});
    EXPECT_TRUE(s.writes.empty()) << ToLiteral(p);
    EXPECT_EQ(s.spun, 0u) << ToLiteral(p);
    EXPECT_EQ(s.result, Value::Nil());
  }
  EXPECT_TRUE(RunSound({}).writes.empty());
}

TEST(SoundTone, DurationOutOfRangeIsClamped) {
  struct Case {
    Value duration;
    uint64_t steps;
  };
  // clang-format off
  const Case cases[] = {
      {Value::Integer(0), 10},
      {Value::Integer(-5), 10},
      {Value::Floating(0.9), 10},
      {Value::Nil(), 10},
      {Value::Integer(6554), 65530},        // would wrap to 4 steps in 16 bits
      {Value::Integer(65536 + 5), 65530},   // not cut to its low 16 bits
      {Value::Floating(1e12), 65530},
      {Value::Floating(std::numeric_limits<double>::infinity()), 65530},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Sounded s = RunSound({Value::Integer(440), c.duration});
    ASSERT_EQ(s.tones.size(), 1u) << ToLiteral(c.duration);
    EXPECT_EQ(s.tones[0].iterations, c.steps * 260) << ToLiteral(c.duration);
  }
  // D missing altogether reads as 0 too.
  const Sounded s = RunSound({Value::Integer(440)});
  ASSERT_EQ(s.tones.size(), 1u);
  EXPECT_EQ(s.tones[0].iterations, 10u * 260u);
}

// A whole number arrives as a double whose first 16 bits are zero; it must
// still sound at its own value, and a character value keeps its first two
// bytes as the number.
TEST(SoundTone, NumericAndCharacterParameters) {
  struct Case {
    Value pitch;
    Value duration;
    uint16_t counter;
    uint64_t steps;
  };
  // clang-format off
  const Case cases[] = {
      {Value::Integer(440), Value::Integer(5), 4400, 50},
      {Value::Floating(440.0), Value::Floating(5.0), 4400, 50},
      {Value::Floating(440.9), Value::Floating(5.7), 4400, 50},  // integer parts
      {Value::Floating(2.5), Value::Integer(1), 19, 10},
      {Bytes("\xB8\x01"), Bytes("\x05"), 4400, 50},   // 01B8h = 440, then 5
      {Bytes("d"), Value::Integer(2), 999, 20},       // 'd' = 100, its end the high byte
      {Bytes("\xB8\x01rest"), Bytes(""), 4400, 10},   // bytes beyond the two ignored
      {Value::Integer(1000), Bytes("\x99\x19"), 10020, 65530},  // 1999h = 6553
  };
  // clang-format on
  for (const Case& c : cases) {
    const Sounded s = RunSound({c.pitch, c.duration});
    ASSERT_EQ(s.tones.size(), 1u) << ToLiteral(c.pitch) << " " << ToLiteral(c.duration);
    EXPECT_EQ(s.tones[0].counter, c.counter) << ToLiteral(c.pitch);
    EXPECT_EQ(s.tones[0].iterations, c.steps * 260) << ToLiteral(c.duration);
  }
}

// Texts that end at their first byte: the reading stops there (under the
// address sanitizer a read beyond these one-byte arrays would fail).
TEST(SoundTone, EmptyTextIsNotReadPastItsEnd) {
  ModelPc pc;
  SpeakerMouse sound(pc);
  const char empty[1] = {'\0'};
  const char pitch[3] = {'\xB8', '\x01', '\0'};
  const RefParam silent[2] = {{RefType::Character, empty}, {RefType::Character, empty}};
  sound.SOUND(silent, 2);
  EXPECT_TRUE(pc.PortWrites().empty());

  const RefParam shortest[2] = {{RefType::Character, pitch}, {RefType::Character, empty}};
  sound.SOUND(shortest, 2);
  ASSERT_EQ(pc.Tones().size(), 1u);
  EXPECT_EQ(pc.Tones()[0].counter, 4400);
  EXPECT_EQ(pc.Tones()[0].iterations, 10u * 260u);
}

// The pitch range is exactly where both divisions fit 16 bits: the
// quotient 1193182 div (10 x P) and the counter 1192414 div that quotient.
TEST(SoundTone, PitchRangeIsWhereTheDivisionsFitSixteenBits) {
  const auto fits = [](uint32_t p) {
    const uint32_t q = 1193182u / (10u * p);
    return 10u * p <= 0xFFFF && q <= 0xFFFF && 1192414u / q <= 0xFFFF;
  };
  EXPECT_FALSE(fits(kMinPitch - 1));
  EXPECT_FALSE(fits(kMaxPitch + 1));
  for (uint32_t p = kMinPitch; p <= kMaxPitch; ++p) ASSERT_TRUE(fits(p)) << p;
}

TEST(Fnmreset, TrueOnlyWhenADriverAnswered) {
  struct Case {
    uint16_t answer;
    bool expected;
  };
  for (const Case& c :
       {Case{0xFFFF, true}, Case{0x0021, false}, Case{0x0000, false}, Case{0xFFFE, false}}) {
    ModelSettings s;
    s.mouseAnswer = c.answer;
    ModelPc pc(s);
    ProgramRun run(pc);
    EXPECT_EQ(run.Call("FNMRESET", {}), Value::Logical(c.expected)) << std::hex << c.answer;
  }
}

}  // namespace
}  // namespace fn
