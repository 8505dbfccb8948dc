// SPDX-License-Identifier: MIT
#include "host/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/host_pc.h"

namespace fn::host {
namespace {

struct Wav {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}
uint16_t Le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

Wav Parse(const std::string& f) {
  Wav w;
  EXPECT_EQ(f.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(f, 4), f.size() - 8);
  EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
  w.format = Le16(f, 20);
  w.channels = Le16(f, 22);
  w.rate = Le32(f, 24);
  w.bits = Le16(f, 34);
  EXPECT_EQ(f.substr(36, 4), "data");
  const uint32_t n = Le32(f, 40);
  EXPECT_EQ(n + 44, f.size());
  for (size_t i = 44; i + 1 < f.size(); i += 2)
    w.samples.push_back(static_cast<int16_t>(Le16(f, i)));
  return w;
}

// Frequency from the sign changes between two sample indexes.
double Pitch(const std::vector<int16_t>& s, size_t from, size_t to, double rate) {
  int changes = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i] > 0) != (s[i - 1] > 0) && s[i] != 0 && s[i - 1] != 0) ++changes;
  return changes / 2.0 / ((to - from) / rate);
}

TEST(Wav, ToneReadsBackAtItsLengthAndPitch) {
  const Wav w = Parse(WavBytes({{440.0, 0.5}, {0, 0.25}, {1193182.0 / 999, 0.1}}));
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  ASSERT_EQ(w.rate, 48000u);
  ASSERT_EQ(w.samples.size(), 48000u * 85 / 100);
  EXPECT_NEAR(Pitch(w.samples, 0, 24000, 48000), 440.0, 2.0);
  for (size_t i = 24000; i < 36000; ++i) ASSERT_EQ(w.samples[i], 0) << i;
  EXPECT_NEAR(Pitch(w.samples, 36000, 40800, 48000), 1194.4, 10.0);
}

TEST(Wav, ToneAboveHalfTheRateIsSilent) {
  // SOUND's highest pitch, 62.8 kHz: inaudible, and written as silence.
  const Wav w = Parse(WavBytes({{1193182.0 / 19, 0.1}}));
  ASSERT_EQ(w.samples.size(), 4800u);
  for (int16_t v : w.samples) ASSERT_EQ(v, 0);
  EXPECT_EQ(Parse(WavBytes({})).samples.size(), 0u);
}

// The viewer's beep as the routines sound it through the ports.
void Beep(ModelPc& pc) {
  pc.Out(0x43, 0xB6);
  pc.Out(0x42, 0x00);
  pc.Out(0x42, 0x01);
  pc.Out(0x61, pc.In(0x61) | 0x03);
  pc.Spin(0x7000);
  pc.Out(0x61, pc.In(0x61) & ~0x03);
}

TEST(SpeakerTrack, FollowsThePortsAndKeepsBeepsOnTwoKeysApart) {
  HostSettings s;
  s.model.root = std::filesystem::temp_directory_path();
  HostPc pc(s);
  std::vector<ToneSpan> spans;
  pc.Track().onSpan = [&](const ToneSpan& span) { spans.push_back(span); };
  pc.PushKey(Key{'x', 0x2D, false});
  pc.Spin(3000);  // a silence before the first tone is left out
  Beep(pc);
  pc.Spin(1000);  // speaker off: silence
  Beep(pc);
  pc.ReadKey();  // a key wait between the second and third beep
  Beep(pc);
  Beep(pc);       // straight after: one long tone, as on the PC
  pc.Spin(5000);  // a silence at the end is left out
  pc.Track().Finish();
  const double beep = 0x7000 / kIterationsPerSecond;
  const double hz = 1193182.0 / 256;
  const std::vector<ToneSpan> want = {
      {hz, beep}, {0, 1000 / kIterationsPerSecond}, {hz, beep}, {0, kKeyWaitGap}, {hz, 2 * beep}};
  ASSERT_EQ(spans.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(spans[i].hz, want[i].hz) << i;
    EXPECT_NEAR(spans[i].seconds, want[i].seconds, 1e-12) << i;
  }
  EXPECT_NEAR(beep, 0.0126, 0.0001);  // the documented speed
}

TEST(Wav, SoxReadsTheLengthAndPitch) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  const auto path =
      std::filesystem::temp_directory_path() / ("fnlib_wav_" + std::to_string(::getpid()) + ".wav");
  {
    std::ofstream f(path, std::ios::binary);
    f << WavBytes({{440.0, 1.5}});
  }
  auto run = [](const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[256];
    while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    if (p != nullptr) pclose(p);
    return out;
  };
  EXPECT_NEAR(std::stod(run("sox --i -D '" + path.string() + "'")), 1.5, 0.001);
  // sox estimates the pitch of a sine: the band around the fundamental.
  const std::string stat = run("sox '" + path.string() + "' -n sinc 300-600 stat 2>&1");
  const size_t at = stat.find("Rough   frequency:");
  ASSERT_NE(at, std::string::npos) << stat;
  EXPECT_NEAR(std::stod(stat.substr(at + 18)), 440.0, 10.0);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace fn::host
