// Every routine with parameters of every kind, on a strict PC in a random
// video mode with random screen contents, cursor, keys and machine answers.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/harness.h"

namespace {

constexpr size_t kMostCalls = 12;
constexpr size_t kMostKeys = 32;
constexpr int kMostParams = 9;  // one past the reference form's eight

// Video memory from the input's bytes, repeated: the colour adapter's 16 KiB
// and the monochrome page.
void FillScreen(fn::ModelPc& pc, const std::string& bytes) {
  if (bytes.empty()) return;
  uint8_t* memory = pc.Memory();
  const uint32_t colour = fn::ModelPc::Linear(fn::kColourSegment, 0);
  const uint32_t mono = fn::ModelPc::Linear(fn::kMonoSegment, 0);
  for (uint32_t i = 0; i < 0x4000; ++i) memory[colour + i] = static_cast<uint8_t>(bytes[i % bytes.size()]);
  for (uint32_t i = 0; i < 4000; ++i) memory[mono + i] = static_cast<uint8_t>(bytes[(i * 7) % bytes.size()]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  FuzzedDataProvider in(data, size);
  ModelSettings settings;
  settings.root = fuzz::Drive();
  settings.dosVersion = in.ConsumeIntegral<uint16_t>();
  settings.station = in.ConsumeIntegral<uint8_t>();
  settings.handleLimit = in.ConsumeIntegral<uint16_t>();
  settings.handleRefusal = in.ConsumeIntegral<uint16_t>();
  settings.mouseAnswer = in.PickValueInArray<uint16_t>({0xFFFF, 0x0021, 0x0000, 0x7FFF});
  settings.cpu = static_cast<CpuClass>(in.ConsumeIntegralInRange<int>(0, 3));
  settings.port61 = in.ConsumeIntegral<uint8_t>();
  fuzz::StrictPc pc(settings);

  pc.SetVideoMode(in.ConsumeIntegral<uint8_t>());
  FillScreen(pc, in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 4000)));
  pc.SetCursor(in.ConsumeIntegralInRange<uint8_t>(0, 24),
               in.ConsumeIntegralInRange<uint8_t>(0, static_cast<uint8_t>(pc.Columns() - 1)));
  pc.SetCursorShape(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>());
  pc.SetFlags(in.ConsumeIntegral<uint16_t>());
  const size_t keys = in.ConsumeIntegralInRange<size_t>(0, kMostKeys);
  for (size_t i = 0; i < keys; ++i) pc.PushKey(fuzz::AnyKey(in));

  ProgramRun run(pc);
  const auto& routines = ProgramRun::Table().All();
  for (size_t n = 0; n < kMostCalls && in.remaining_bytes() > 0; ++n) {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) pc.SetVideoMode(in.ConsumeIntegral<uint8_t>());
    const Routine& routine = *routines[in.ConsumeIntegralInRange<size_t>(0, routines.size() - 1)];
    std::vector<Value> args(static_cast<size_t>(in.ConsumeIntegralInRange<int>(0, kMostParams)));
    for (Value& v : args) v = fuzz::AnyValue(in);
    fuzz::CallChecked(pc, run, routine, args);
  }
  fuzz::RestoreDrive();
  return 0;
}
