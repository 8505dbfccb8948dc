// SPDX-License-Identifier: MIT
// ALSA's devices, named as ALSA names them.
#include "host/audio.h"

#include <gtest/gtest.h>

namespace fn::host {
namespace {

TEST(AlsaDevice, MissingDeviceAnswersAtOnceAndADeviceTakesTones) {
  EXPECT_EQ(OpenAudio("no-such-device"), nullptr);
  // ALSA's null device swallows sound: the path that plays, where ALSA is built in.
  auto out = OpenAudio("null");
  if (!out) GTEST_SKIP() << "built without ALSA";
  out->Play(440, 0.05);
  out->Play(0, 0.01);
  out->Play(4661, 0.0126);
  out->Flush();
}

}  // namespace
}  // namespace fn::host
