#include "host/wav.h"

#include <cmath>
#include <cstdint>

namespace fn::host {

namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

}  // namespace

std::string WavBytes(const std::vector<ToneSpan>& spans, int rate) {
  std::vector<int16_t> samples;
  double phase = 0;
  double elapsed = 0;  // spans are cut at whole samples of the running time, so no drift builds up
  size_t done = 0;
  for (const ToneSpan& s : spans) {
    elapsed += s.seconds;
    const size_t end = static_cast<size_t>(std::llround(elapsed * rate));
    if (end > done) SquareWave(s.hz, end - done, rate, &phase, &samples);
    done = samples.size();
    if (s.hz == 0) phase = 0;
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string f;
  f.reserve(44 + dataBytes);
  f += "RIFF";
  Put32(f, 36 + dataBytes);
  f += "WAVEfmt ";
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<uint32_t>(rate));
  Put32(f, static_cast<uint32_t>(rate) * 2);
  Put16(f, 2);
  Put16(f, 16);
  f += "data";
  Put32(f, dataBytes);
  for (int16_t v : samples) Put16(f, static_cast<uint16_t>(v));
  return f;
}

}  // namespace fn::host
