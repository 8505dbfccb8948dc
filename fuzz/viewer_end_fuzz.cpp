// SPDX-License-Identifier: MIT
// End against what it stands for: the PgDn action again and again until it
// leaves the top of page where it was, then the PgUp action once. The same
// keys are typed twice on one file, once as they are and once with each End
// spelled out that way; after every key both viewings show the same window
// with the same top of page.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "platform/pc.h"
#include "viewer/viewer.h"

namespace {

constexpr size_t kMostKeys = 24;
constexpr size_t kMostBytes = 30000;
constexpr uint8_t kPgUp = fn::scan::kPgUp, kEnd = fn::scan::kEnd, kPgDn = fn::scan::kPgDn;

struct Sight {
  std::vector<uint8_t> window;
  uint32_t top;
  bool operator==(const Sight&) const = default;
};

Sight Look(fn::ModelPc& pc, fn::ProgramRun& run) {
  Sight s{{}, run.viewer.File().TopOfPage()};
  const uint32_t window =
      fn::LinearAddress(fn::TextSegmentOf(pc.Mode()), fn::Viewer::kWindowOrigin);
  const uint32_t bytes =
      static_cast<uint32_t>(pc.Columns()) * fn::Viewer::kPageHeight * fn::kCellBytes;
  s.window.assign(pc.Memory() + window, pc.Memory() + window + bytes);
  return s;
}

// One viewing; with `spell`, each End is typed as the keys it stands for.
std::vector<Sight> Viewing(uint8_t mode, const std::vector<fn::Key>& keys, bool spell) {
  using namespace fn;
  ModelSettings settings;
  settings.root = fuzz::Drive();
  settings.mode = mode;
  fuzz::StrictPc& pc = fuzz::Machine(settings);
  ProgramRun run(pc);
  std::vector<Sight> sights;
  size_t next = 0;
  bool ending = false;  // in the middle of a spelled-out End
  bool shift = false;
  uint32_t before = 0;
  pc.onKeyWait = [&] {
    if (pc.KeysLeft() != 0) return;  // the second half of an extended key
    if (ending) {
      if (run.viewer.File().TopOfPage() != before) {
        before = run.viewer.File().TopOfPage();
        pc.PushKey(Key{0, kPgDn, shift});
        return;
      }
      ending = false;
      pc.PushKey(Key{0, kPgUp, shift});
      return;
    }
    sights.push_back(Look(pc, run));
    if (next == keys.size()) {
      pc.PushKey(Key{0x1B, 0, false});
      return;
    }
    const Key k = keys[next++];
    if (spell && k.ascii == 0 && k.scan == kEnd) {
      ending = true;
      shift = k.shift;
      before = run.viewer.File().TopOfPage();
      pc.PushKey(Key{0, kPgDn, shift});
      return;
    }
    pc.PushKey(k);
  };
  fuzz::CallChecked(pc, run, *ProgramRun::Table().Find("FNVIEW"), {Value::Character("END.TXT")});
  return sights;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  FuzzedDataProvider in(data, size);
  const uint8_t mode = in.PickValueInArray<uint8_t>({3, 1, 7});
  std::string unit = in.ConsumeRandomLengthString(80);
  if (unit.empty()) unit = "line\r\n";
  const std::string text = fuzz::Repeated(unit, in.ConsumeIntegralInRange<size_t>(0, kMostBytes));
  std::ofstream(fuzz::Drive() / "END.TXT", std::ios::binary) << text;

  // Keys the viewer acts on, End among them; no Esc or Q, which would end
  // the viewings early.
  std::vector<Key> keys(in.ConsumeIntegralInRange<size_t>(0, kMostKeys));
  for (Key& k : keys) {
    k = Key{0, in.PickValueInArray<uint8_t>({0x47, 0x48, 0x49, 0x4B, 0x4D, kEnd, kEnd, 0x50, 0x51}),
            in.ConsumeIntegralInRange<int>(0, 5) == 0};
  }
  const auto typed = Viewing(mode, keys, false);
  const auto spelled = Viewing(mode, keys, true);
  if (typed != spelled) {
    size_t i = 0;
    while (i < typed.size() && i < spelled.size() && typed[i] == spelled[i]) ++i;
    std::fprintf(
        stderr,
        "fuzz: End differs from PgDn after PgDn and a PgUp after key %zu (top %u against %u)\n", i,
        i < typed.size() ? typed[i].top : 0u, i < spelled.size() ? spelled[i].top : 0u);
    std::abort();
  }
  std::filesystem::remove(fuzz::Drive() / "END.TXT");
  fuzz::RestoreDrive();
  return 0;
}
