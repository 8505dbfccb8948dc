// SPDX-License-Identifier: MIT
#pragma once
// A console for tests: keys from a list, and a count of what was asked.
#include <deque>

#include "host/console.h"

namespace fn::host {

class FakeConsole : public Console {
 public:
  std::deque<Key> keys;
  bool mouse = true;
  int shows = 0;
  int bells = 0;
  bool active = false;

  bool Active() const override { return active; }
  void Show(ModelPc&) override {
    active = true;
    ++shows;
  }
  Key WaitKey(ModelPc& pc) override {
    Show(pc);
    if (keys.empty()) throw TerminalError("no more keys in the test");
    Key k = keys.front();
    keys.pop_front();
    return k;
  }
  void Bell() override { ++bells; }
  bool OffersMouse() override { return mouse; }
  void Restore() override { active = false; }
};

}  // namespace fn::host
