// SPDX-License-Identifier: MIT
#include "host/wav.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fn::host {

namespace {

constexpr size_t kChunk = 4096;  // samples made at a time

// Shifting puts the low byte first whatever the host's byte order: 48000 (BB80h) becomes 80 BB 00
// 00.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

}  // namespace

void WavRecorder::Add(const ToneSpan& span) {
  elapsed_ += span.seconds;
  const uint64_t most = kMostDataBytes / 2;
  // The end is a sample index counted from the start of the track, not this span's own length. At
  // 48000, two spans of 10 microseconds end at 0.48 and 0.96, so the first makes no sample and the
  // second makes one.
  const uint64_t end =
      std::min<uint64_t>(static_cast<uint64_t>(std::llround(elapsed_ * rate_)), most);
  while (done_ < end) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(end - done_, kChunk));
    chunk_.clear();
    SquareWave(span.hz, n, rate_, &phase_, &chunk_);
    std::string bytes;
    bytes.reserve(n * 2);
    for (int16_t v : chunk_) Put16(bytes, static_cast<uint16_t>(v));
    samples_.Write(bytes.data(), bytes.size());
    done_ += n;
  }
  // Phase carries over between adjoining tones; after a silence the next tone starts from phase 0.
  if (span.hz == 0) phase_ = 0;
}

bool WavRecorder::WriteTo(std::ostream& out) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples_.Size());
  std::string h;
  h += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36. kMostDataBytes
  // keeps this sum within 32 bits.
  Put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, 1);  // mono
  Put32(h, static_cast<uint32_t>(rate_));
  Put32(h, static_cast<uint32_t>(rate_) * 2);
  Put16(h, 2);
  Put16(h, 16);
  h += "data";
  Put32(h, dataBytes);
  out.write(h.data(), static_cast<std::streamsize>(h.size()));
  return samples_.CopyTo(out);
}

std::string WavBytes(const std::vector<ToneSpan>& spans, int rate) {
  WavRecorder wav(rate);
  for (const ToneSpan& s : spans) wav.Add(s);
  std::ostringstream out;
  wav.WriteTo(out);
  return out.str();
}

}  // namespace fn::host
