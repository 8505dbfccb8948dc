// The viewer over a file that is truncated, extended, replaced, rewritten
// or removed between keys: before each key wait the next change is made.
// Whatever happens to the file, the viewer touches only its window, ends
// with true on its last key and closes the file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostKeys = 40;
constexpr size_t kMostBytes = 40000;  // enough to slide the 10240-byte buffer

// A file's bytes: a unit from the input repeated to a length of its own.
std::string Content(FuzzedDataProvider& in) {
  std::string unit = in.ConsumeRandomLengthString(64);
  if (unit.empty()) unit = "line\r\n";
  const size_t length = in.ConsumeIntegralInRange<size_t>(0, kMostBytes);
  std::string s;
  s.reserve(length + unit.size());
  while (s.size() < length) s += unit;
  s.resize(length);
  return s;
}

void Write(const fs::path& path, const std::string& bytes, std::ios::openmode mode) {
  std::ofstream(path, std::ios::binary | mode) << bytes;
}

enum class Change : uint8_t { None, Truncate, Extend, Replace, Rewrite, Remove, kMaxValue = Remove };

struct Step {
  fn::Key key;
  Change change = Change::None;
  size_t length = 0;
  std::string bytes;
};

void Make(const Step& s, const fs::path& file) {
  std::error_code ec;
  switch (s.change) {
    case Change::None: break;
    case Change::Truncate: fs::resize_file(file, s.length, ec); break;
    case Change::Extend: Write(file, s.bytes, std::ios::app); break;
    case Change::Replace: {
      // A new file under the old name; the open handle keeps the old one.
      const fs::path fresh = file.string() + ".new";
      Write(fresh, s.bytes, std::ios::trunc);
      fs::rename(fresh, file, ec);
      break;
    }
    case Change::Rewrite: Write(file, s.bytes, std::ios::trunc); break;
    case Change::Remove: fs::remove(file, ec); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  FuzzedDataProvider in(data, size);
  ModelSettings settings;
  settings.root = fuzz::Drive();
  settings.mode = in.PickValueInArray<uint8_t>({3, 2, 7, 1, 0});
  fuzz::StrictPc pc(settings);

  const fs::path file = fuzz::Drive() / "CHANGING.TXT";
  Write(file, Content(in), std::ios::trunc);
  std::vector<Step> steps(in.ConsumeIntegralInRange<size_t>(0, kMostKeys));
  for (Step& s : steps) {
    s.key = fuzz::AnyKey(in);
    s.change = in.ConsumeEnum<Change>();
    if (s.change == Change::Truncate) s.length = in.ConsumeIntegralInRange<size_t>(0, kMostBytes);
    if (s.change == Change::Extend || s.change == Change::Replace || s.change == Change::Rewrite)
      s.bytes = Content(in);
  }
  for (const Step& s : steps) pc.PushKey(s.key);
  pc.PushKey(Key{0x1B, 0, false});

  size_t next = 0;
  pc.onKeyWait = [&] {
    if (next < steps.size()) Make(steps[next++], file);
  };
  ProgramRun run(pc);
  auto result = fuzz::CallChecked(pc, run, *ProgramRun::Table().Find("FNVIEW"),
                                  {Value::Character("CHANGING.TXT")});
  if (!result || *result != Value::Logical(true)) {
    std::fprintf(stderr, "fuzz: the viewer did not end with true on its keys\n");
    std::abort();
  }
  std::error_code ec;
  fs::remove(file, ec);
  return 0;
}
