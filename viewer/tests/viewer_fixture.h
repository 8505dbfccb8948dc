// SPDX-License-Identifier: MIT
#pragma once
// A modelled PC with a drive C: of its own, the viewer's keys by name, and
// the window read back from video memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "model/testing/pc_support.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"

namespace fn::viewer_test {

// The viewer's keys by name: scan::kPgDn and the rest come from platform/pc.h.
using test::Char;
using test::CtrlC;
using test::Esc;
using test::Ext;
using test::Shifted;

// A host directory that stands for drive C: and is gone after the test.
using TempDrive = test::TempDir;

inline ModelSettings OnDrive(const TempDrive& drive, uint8_t mode) {
  ModelSettings s;
  s.mode = mode;
  s.root = drive.Path();
  return s;
}

// The window as it stands in video memory.
struct Window {
  uint8_t columns = 0;
  std::vector<uint8_t> chars;  // row by row
  std::vector<uint8_t> attrs;

  static Window Read(ModelPc& pc) {
    Window w;
    w.columns = pc.Columns();
    const uint16_t segment = TextSegmentOf(pc.Mode());
    for (int i = 0; i < w.columns * 21; ++i) {
      const uint16_t at = static_cast<uint16_t>(480 + i * 2);
      w.chars.push_back(pc.Memory()[ModelPc::Linear(segment, at)]);
      w.attrs.push_back(pc.Memory()[ModelPc::Linear(segment, static_cast<uint16_t>(at + 1))]);
    }
    return w;
  }
  // Row r of the window without its trailing blanks.
  std::string Row(int r) const {
    std::string s(chars.begin() + r * columns, chars.begin() + (r + 1) * columns);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  bool operator==(const Window&) const = default;
};

// What the viewer showed each time it waited for a key.
struct Sight {
  Window window;
  uint32_t top = 0;
  size_t beeps = 0;
};

// One program run on a modelled PC with its own drive C:.
class Session {
 public:
  explicit Session(uint8_t mode = 3) : pc(OnDrive(drive, mode)), run(pc) {}

  void Write(const std::string& name, const std::string& bytes) { drive.Write(name, bytes); }

  // FNVIEW(name) with these keys; each wait for a key is recorded in sights.
  Value View(const std::string& name, const std::vector<Key>& keys) {
    return ViewWith(Value::Character(name), keys);
  }
  Value ViewWith(const Value& parameter, const std::vector<Key>& keys) {
    sights.clear();
    for (const Key& k : keys) pc.PushKey(k);
    pc.onKeyWait = [this] {
      sights.push_back({Window::Read(pc), run.viewer.File().TopOfPage(), pc.Tones().size()});
      if (afterSight) afterSight();
    };
    Value v = run.Call("FNVIEW", {parameter});
    pc.onKeyWait = nullptr;
    return v;
  }
  size_t Beeps() const { return pc.Tones().size(); }
  Window Now() { return Window::Read(pc); }

  TempDrive drive;
  ModelPc pc;
  ProgramRun run;
  std::vector<Sight> sights;
  std::function<void()> afterSight;  // runs after each sight is taken
};

}  // namespace fn::viewer_test
