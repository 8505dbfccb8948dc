// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>

#include "picture/title_picture.h"
#include "model/model_pc.h"
#include "program/program_run.h"

namespace fn {
namespace {

TEST(Graphics, ShowsThePictureInModeFourWhileItWaits) {
  ModelPc pc;
  ProgramRun run(pc);
  pc.PushKey({'x', 0x2D, false});
  int waits = 0;
  // GRAPHICS sets text mode before it returns, so mode and video memory can be checked only from
  // inside its key wait. The count of waits proves the callback ran at all; without it the checks
  // could be skipped unnoticed.
  pc.onKeyWait = [&] {
    ++waits;
    EXPECT_EQ(pc.Mode(), 4);
    EXPECT_EQ(
        std::memcmp(pc.Memory() + ModelPc::Linear(0xB800, 0), kTitlePicture, kTitlePictureSize), 0);
  };
  EXPECT_EQ(run.Call("GRAPHICS", {}), Value::Nil());
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(pc.KeysLeft(), 0u);  // the key was taken and never reaches the application
}

TEST(Graphics, LeavesTextModeTwoBlankWhateverCameBefore) {
  // Mode 0 has 40 columns, so the check for 80 also shows that the earlier width is not kept.
  for (uint8_t before : {3, 7, 0}) {
    ModelSettings s;
    s.mode = before;
    ModelPc pc(s);
    ProgramRun run(pc);
    pc.Say(1, 1, "OLD");
    pc.PushKey({0x1B, 0x01, false});
    run.Call("GRAPHICS", {});
    EXPECT_EQ(pc.Mode(), 2) << int(before);
    EXPECT_EQ(pc.Columns(), 80);
    EXPECT_EQ(pc.CharAt(1, 1), ' ');
    EXPECT_EQ(pc.ReadCursor(0).row, 0);
  }
}

TEST(Graphics, EachCallTakesOneKey) {
  ModelPc pc;
  ProgramRun run(pc);
  pc.PushKey({'a', 0x1E, false});
  pc.PushKey({'b', 0x30, false});
  pc.PushKey({'c', 0x2E, false});
  run.Call("GRAPHICS", {});
  run.Call("GRAPHICS", {});
  EXPECT_EQ(pc.KeysLeft(), 1u);
  // Of three keys, two calls leave one. Taking 'c' here proves the order and empties the queue,
  // which the next call needs in order to throw.
  EXPECT_EQ(pc.ReadKey() & 0xFF, 'c');
  EXPECT_THROW(run.Call("GRAPHICS", {}), NoMoreKeys);  // no key: it would wait
}

}  // namespace
}  // namespace fn
