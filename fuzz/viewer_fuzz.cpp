// SPDX-License-Identifier: MIT
// The viewer over a file that is truncated, extended, replaced, rewritten
// or removed between keys, or replaced by a FIFO, a directory, a link inside
// or outside the drive or a file of 4 GiB: before each key wait the next
// change is made. Whatever happens to the file, the viewer touches only its
// window, ends with true on its last key and closes the file. A second
// viewing of the name then shows it only when a regular file of the drive
// under 4 GiB stands there, and never waits on a FIFO.
#include <sys/stat.h>
#include <unistd.h>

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
constexpr size_t kMostBytes = 25000;  // enough to slide the 10240-byte buffer twice

// A file's bytes: a unit from the input repeated to a length of its own.
std::string Content(FuzzedDataProvider& in) {
  std::string unit = in.ConsumeRandomLengthString(64);
  if (unit.empty()) unit = "line\r\n";
  return fn::fuzz::Repeated(unit, in.ConsumeIntegralInRange<size_t>(0, kMostBytes));
}

void Write(const fs::path& path, const std::string& bytes, std::ios::openmode mode) {
  std::ofstream(path, std::ios::binary | mode) << bytes;
}

enum class Change : uint8_t {
  None,
  Truncate,
  Extend,
  Replace,
  Rewrite,
  Remove,
  Fifo,
  Directory,
  LinkInside,
  LinkOutside,
  Huge,
  kMaxValue = Huge
};

// DOS's positions are 32 bits: a file this long or longer is not viewed.
constexpr uintmax_t kFourGiB = uintmax_t{1} << 32;

constexpr const char* kInsideTarget = "REPORT.TXT";

bool IsRegular(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() == fs::file_type::regular;
}

struct Step {
  fn::Key key;
  Change change = Change::None;
  size_t length = 0;
  std::string bytes;
};

void Make(const Step& s, const fs::path& file) {
  std::error_code ec;
  // Writes go to a regular file: writing to a FIFO would wait for a reader,
  // and through a link would change its target.
  if (s.change != Change::None && s.change != Change::Remove && !IsRegular(file))
    fs::remove_all(file, ec);
  switch (s.change) {
    case Change::None:
      break;
    case Change::Truncate:
      fs::resize_file(file, s.length, ec);
      break;
    case Change::Extend:
      Write(file, s.bytes, std::ios::app);
      break;
    case Change::Replace: {
      // A new file under the old name; the open handle keeps the old one.
      const fs::path fresh = file.string() + ".new";
      Write(fresh, s.bytes, std::ios::trunc);
      fs::rename(fresh, file, ec);
      break;
    }
    case Change::Rewrite:
      Write(file, s.bytes, std::ios::trunc);
      break;
    case Change::Remove:
      fs::remove(file, ec);
      break;
    case Change::Fifo:
      fs::remove(file, ec);
      ::mkfifo(file.c_str(), 0600);
      break;
    case Change::Directory:
      fs::remove(file, ec);
      fs::create_directory(file, ec);
      break;
    case Change::LinkInside:
      fs::remove(file, ec);
      fs::create_symlink(kInsideTarget, file, ec);
      break;
    case Change::Huge: {
      // A sparse file of 4 GiB or more under the old name; the open handle
      // keeps the old file, which stays small enough to page through.
      const fs::path fresh = file.string() + ".new";
      Write(fresh, s.bytes, std::ios::trunc);
      fs::resize_file(fresh, kFourGiB + s.length, ec);
      fs::rename(fresh, file, ec);
      break;
    }
    case Change::LinkOutside:
      fs::remove(file, ec);
      fs::create_symlink(fs::relative(fn::fuzz::OutsideFile(), file.parent_path()), file, ec);
      break;
  }
}

// What the name leads to: a regular file of the drive, or nothing the
// viewer may show.
bool Viewable(const fs::path& file) {
  std::error_code ec;
  if (IsRegular(file)) return fs::file_size(file, ec) < kFourGiB;
  return fs::is_symlink(fs::symlink_status(file, ec)) &&
         fs::read_symlink(file, ec) == kInsideTarget;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  FuzzedDataProvider in(data, size);
  ModelSettings settings;
  settings.root = fuzz::Drive();
  settings.mode = in.PickValueInArray<uint8_t>({3, 2, 7, 1, 0});
  fuzz::StrictPc& pc = fuzz::Machine(settings);

  const fs::path file = fuzz::Drive() / "CHANGING.TXT";
  Write(file, Content(in), std::ios::trunc);
  std::vector<Step> steps(in.ConsumeIntegralInRange<size_t>(0, kMostKeys));
  for (Step& s : steps) {
    s.key = fuzz::AnyKey(in);
    s.change = in.ConsumeEnum<Change>();
    if (s.change == Change::Truncate || s.change == Change::Huge)
      s.length = in.ConsumeIntegralInRange<size_t>(0, kMostBytes);
    if (s.change == Change::Extend || s.change == Change::Replace || s.change == Change::Rewrite ||
        s.change == Change::Huge)
      s.bytes = Content(in);
  }
  for (const Step& s : steps) pc.PushKey(s.key);
  pc.PushKey(Key{0x1B, 0, false});

  size_t next = 0;
  pc.onKeyWait = [&] {
    if (next < steps.size()) Make(steps[next++], file);
  };
  ProgramRun run(pc);
  const Routine& fnview = *ProgramRun::Table().Find("FNVIEW");
  const std::vector<Value> name = {Value::Character("CHANGING.TXT")};
  auto result = fuzz::CallChecked(pc, run, fnview, name);
  if (!result || *result != Value::Logical(true)) {
    std::fprintf(stderr, "fuzz: the viewer did not end with true on its keys\n");
    std::abort();
  }

  pc.onKeyWait = nullptr;
  pc.PushKey(Key{0x1B, 0, false});
  const bool viewable = Viewable(file);
  result = fuzz::CallChecked(pc, run, fnview, name);
  if (!result || *result != Value::Logical(viewable)) {
    std::fprintf(stderr, "fuzz: a second viewing answered %s where %s stands\n",
                 result ? ToLiteral(*result).c_str() : "nothing",
                 viewable ? "a file of the drive" : "no file the viewer may show");
    std::abort();
  }
  std::error_code ec;
  fs::remove_all(file, ec);
  fs::remove(file.string() + ".new", ec);
  fuzz::RestoreDrive();
  return 0;
}
