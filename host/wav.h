#pragma once
// A WAV file of the speaker's spans: 16-bit mono PCM, each tone a square
// wave at its frequency for its length.
#include <string>
#include <vector>

#include "host/speaker.h"

namespace fn::host {

constexpr int kWavRate = 48000;

// The whole file's bytes.
std::string WavBytes(const std::vector<ToneSpan>& spans, int rate = kWavRate);

}  // namespace fn::host
