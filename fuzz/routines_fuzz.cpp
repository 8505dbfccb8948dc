// SPDX-License-Identifier: MIT
// Every routine with parameters of every kind, on a strict PC in a random
// video mode with random screen contents, cursor, keys, machine answers and
// DOS services that fail.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/routine_facts.h"
#include "platform/pc.h"

namespace {

constexpr size_t kMostCalls = 12;
constexpr size_t kMostKeys = 32;
constexpr int kMostParams = 9;  // one past the reference form's eight

// Video memory from the input's bytes, repeated: the colour adapter's 16 KiB
// and the monochrome page.
void FillScreen(fn::ModelPc& pc, const std::string& bytes) {
  if (bytes.empty()) return;
  uint8_t* memory = pc.Memory();
  const uint32_t colour = fn::LinearAddress(fn::kColourSegment, 0);
  const uint32_t mono = fn::LinearAddress(fn::kMonoSegment, 0);
  const std::string repeated = fn::fuzz::Repeated(bytes, fn::kCgaBytes);
  std::memcpy(memory + colour, repeated.data(), repeated.size());
  for (uint32_t i = 0; i < fn::kPageBytes; ++i)
    memory[mono + i] = static_cast<uint8_t>(bytes[(i * 7) % bytes.size()]);
}

// Parameters of the kinds and ranges the routine documents, so that its
// main paths (a window that moves, a band that scrolls, a tone) run as often
// as its edges.
std::vector<fn::Value> Shaped(FuzzedDataProvider& in, const fn::Routine& routine) {
  using fn::Value;
  auto row = [&] { return Value::Integer(in.ConsumeIntegralInRange<int64_t>(0, 26)); };
  auto column = [&] { return Value::Integer(in.ConsumeIntegralInRange<int64_t>(0, 81)); };
  auto letter = [&] {
    return Value::Character(std::string(1, in.PickValueInArray({'S', 'L', 'R', 'U', 'D', 'u'})));
  };
  auto number = [&](int64_t low, int64_t high) {
    return Value::Integer(in.ConsumeIntegralInRange<int64_t>(low, high));
  };
  switch (fn::fuzz::FactsOf(routine).takes) {
    case fn::Takes::Window:
      return {row(), column(), row(), column(), letter()};
    case fn::Takes::Scroll:
      return {letter(), row(), row(), number(0, 26)};
    case fn::Takes::Position:
      return {row(), column()};
    case fn::Takes::Tone:
      return {number(0, 7000), number(-5, 7000)};
    case fn::Takes::Handles:
      return {number(0, 300)};
    case fn::Takes::Name:
      break;
  }
  const auto& names = fn::fuzz::FixtureNames();
  return {Value::Character(names[in.ConsumeIntegralInRange<size_t>(0, names.size() - 1)])};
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
  fuzz::StrictPc& pc = fuzz::Machine(settings);

  pc.SetVideoMode(in.ConsumeIntegral<uint8_t>());
  FillScreen(pc, in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, fn::kPageBytes)));
  pc.SetCursor(in.ConsumeIntegralInRange<uint8_t>(0, 24),
               in.ConsumeIntegralInRange<uint8_t>(0, static_cast<uint8_t>(pc.Columns() - 1)));
  pc.SetCursorShape(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>());
  pc.SetFlags(in.ConsumeIntegral<uint16_t>());
  const size_t keys = in.ConsumeIntegralInRange<size_t>(0, kMostKeys);
  for (size_t i = 0; i < keys; ++i) pc.PushKey(fuzz::AnyKey(in));

  fuzz::AnyFailures(in, pc);
  ProgramRun run(pc);
  const auto& routines = ProgramRun::Table().All();
  for (size_t n = 0; n < kMostCalls && in.remaining_bytes() > 0; ++n) {
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) pc.SetVideoMode(in.ConsumeIntegral<uint8_t>());
    const Routine& routine = *routines[in.ConsumeIntegralInRange<size_t>(0, routines.size() - 1)];
    std::vector<Value> args;
    if (in.ConsumeBool()) {
      args = Shaped(in, routine);
    } else {
      args.resize(static_cast<size_t>(in.ConsumeIntegralInRange<int>(0, kMostParams)));
      for (Value& v : args) v = fuzz::AnyValue(in);
    }
    fuzz::CallChecked(pc, run, routine, args);
  }
  fuzz::RestoreDrive();
  return 0;
}
