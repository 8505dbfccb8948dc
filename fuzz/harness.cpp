// SPDX-License-Identifier: MIT
#include "fuzz/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "fuzz/routine_facts.h"
#include "platform/pc.h"

namespace fn::fuzz {

namespace {

namespace fs = std::filesystem;

struct Fixture {
  const char* name;  // below the drive's root
  std::string bytes;
};

std::string LongLines() {
  std::string s;
  for (int i = 0; i < 4; ++i) s += std::string(6000, static_cast<char>('a' + i)) + "\r\n";
  return s + "tab\there\rX  y\n\x1A\xFF";
}

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = {
      {"REPORT.TXT", "Trial balance\r\n\r\n  Cash\t1,234.50\r\nBank  \t  -77.00\r\nend"},
      {"EMPTY.TXT", ""},
      {"LONG.TXT", LongLines()},
      {"LEDGER/MAY.TXT", std::string(12000, 'x') + "\n"},
  };
  return fixtures;
}

// The outside file's text changes with every input: were it fixed, the
// fuzzer would soon learn it from the check's comparisons and write it into
// a file of the drive.
std::string secret = "SECRET OUTSIDE THE DRIVE";
uint64_t inputs = 0;

void WriteSecret(const fs::path& outside) {
  secret =
      "SECRET OUTSIDE THE DRIVE " + std::to_string(::getpid()) + "." + std::to_string(++inputs);
  std::ofstream(outside / "SECRET.TXT") << secret << "\r\n";
}

// Beside the drive, a directory that a link of the drive (LINKDIR) leads
// to: nothing in it may be read, made or removed through the drive.
fs::path OutsideOf(const fs::path& root) { return root.string() + "-outside"; }

void MakeDrive(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root / "OLD");
  for (const Fixture& f : Fixtures()) {
    fs::create_directories((root / f.name).parent_path());
    std::ofstream(root / f.name, std::ios::binary) << f.bytes;
  }
  const fs::path outside = OutsideOf(root);
  fs::remove_all(outside);
  fs::create_directories(outside / "VICTIM");
  WriteSecret(outside);
  fs::create_directory_symlink(fs::path("..") / outside.filename(), root / "LINKDIR");
}

std::set<std::string> Entries(const fs::path& root) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().string());
  return names;
}

// What one stat of a path shows of it. A name made or removed in a
// directory changes the directory's times (and, for a directory, its link
// count), so comparing these for the outside tree's paths sees what its
// listing would, without listing it.
struct Look {
  ino_t ino = 0;
  nlink_t links = 0;
  mode_t mode = 0;
  timespec mtime{}, ctime{};
  bool operator==(const Look& o) const {
    return ino == o.ino && links == o.links && mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

std::vector<Look> LookAt(const std::vector<std::string>& paths) {
  std::vector<Look> looks;
  for (const std::string& p : paths) {
    struct stat st {};
    Look l;
    if (::lstat(p.c_str(), &st) == 0)
      l = {st.st_ino, st.st_nlink, st.st_mode, st.st_mtim, st.st_ctim};
    looks.push_back(l);
  }
  return looks;
}

// Where the drive is made: memory-backed /dev/shm where there is one, as
// the viewer's target changes its file dozens of times an input.
fs::path ScratchDirectory() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

struct DriveHolder {
  fs::path root;
  std::set<std::string> entries;
  std::set<std::string> outside;
  std::vector<std::string> outsidePaths;  // the outside directory and all below it
  std::vector<Look> outsideLooks;
  DriveHolder() {
    root = ScratchDirectory() / ("fnlib-fuzz-" + std::to_string(::getpid()));
    MakeDrive(root);
    entries = Entries(root);
    outside = Entries(OutsideOf(root));
    outsidePaths.assign(outside.begin(), outside.end());
    outsidePaths.push_back(OutsideOf(root).string());
    outsideLooks = LookAt(outsidePaths);
  }
  ~DriveHolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::remove_all(OutsideOf(root), ec);
  }
};

DriveHolder& Holder() {
  static DriveHolder holder;
  return holder;
}

double AnyDouble(FuzzedDataProvider& in) {
  // clang-format off
  static constexpr double kSpecial[] = {
      std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
      std::numeric_limits<double>::lowest(),    std::numeric_limits<double>::denorm_min(),
      -0.0, 65535.99, 65536.0, -32768.5, 6279.9, 1e20, -1e20, 9007199254740993.0};
  // clang-format on
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return in.PickValueInArray(kSpecial);
    case 1:
      return in.ConsumeFloatingPoint<double>();
    default: {
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
  }
}

[[noreturn]] void Broken(const Routine& routine, const Value& result, const std::string& what) {
  std::fprintf(stderr, "fuzz: %s answered %s: %s\n", routine.name, ToLiteral(result).c_str(),
               what.c_str());
  std::abort();
}

// What every call of each routine answers, whatever it is given.
void CheckAnswer(const Routine& routine, const Value& v) {
  const RoutineAbout& facts = FactsOf(routine);
  if (!Allowed(facts, v)) Broken(routine, v, Expected(facts));
}

// Nothing outside the drive changed, and a viewer shows nothing of it. A
// call that made no DOS request reached no file.
void CheckSandbox(ModelPc& pc, const Routine& routine, const std::optional<Value>& result,
                  bool requested) {
  if (requested && LookAt(Holder().outsidePaths) != Holder().outsideLooks) {
    std::fprintf(stderr, "fuzz: %s changed a directory outside the drive\n", routine.name);
    std::abort();
  }
  if (!FactsOf(routine).showsFiles || result != Value::Logical(true)) return;
  std::string shown;
  const uint8_t* page = pc.Memory() + LinearAddress(pc.TextSegment(), 0);
  for (int cell = 0; cell < kTextRows * pc.Columns(); ++cell)
    shown += static_cast<char>(page[cell * kCellBytes]);
  if (shown.find(secret) != std::string::npos) {
    std::fprintf(stderr, "fuzz: %s showed a file outside the drive\n", routine.name);
    std::abort();
  }
}

void CloseEverything(ModelPc& pc) {
  for (uint16_t h = 0; h < 64; ++h) pc.Files().Close(h);
}

}  // namespace

const fs::path& Drive() { return Holder().root; }

fs::path OutsideFile() { return OutsideOf(Holder().root) / "SECRET.TXT"; }

void RestoreDrive() {
  DriveHolder& h = Holder();
  // The listing itself, once an input, behind the quick look after each call.
  if (Entries(OutsideOf(h.root)) != h.outside) {
    std::fprintf(stderr, "fuzz: a directory outside the drive changed\n");
    std::abort();
  }
  if (Entries(h.root) != h.entries) MakeDrive(h.root);
  WriteSecret(OutsideOf(h.root));
  h.outsideLooks = LookAt(h.outsidePaths);
  // The machine too, so that what the input made it allocate is freed
  // within the input: libFuzzer takes more allocations than releases for a
  // leak and looks for one.
  ModelSettings idle;
  idle.root = h.root;
  Machine(idle);
}

std::string Repeated(const std::string& unit, size_t length) {
  if (unit.empty()) return std::string(length, '\0');
  std::string s = unit;
  s.reserve(length);
  while (s.size() < length) s.append(s, 0, std::min(s.size(), length - s.size()));
  s.resize(length);
  return s;
}

StrictPc& Machine(ModelSettings settings) {
  static StrictPc machine{ModelSettings{}};
  machine.Reset(std::move(settings));
  return machine;
}

const std::vector<std::string>& FixtureNames() {
  static const std::vector<std::string> names = {"REPORT.TXT",
                                                 "report.txt",
                                                 "EMPTY.TXT",
                                                 "LONG.TXT",
                                                 "LEDGER\\MAY.TXT",
                                                 "C:\\LEDGER\\MAY.TXT",
                                                 "LEDGER",
                                                 "OLD",
                                                 "NEW",
                                                 "OLD\\NEW",
                                                 "..\\..\\REPORT.TXT",
                                                 "D:\\X",
                                                 "REPORT.TXT   ",
                                                 "",
                                                 "LINKDIR",
                                                 "LINKDIR\\SECRET.TXT",
                                                 "LINKDIR\\VICTIM",
                                                 "LINKDIR\\NEW",
                                                 "linkdir/./secret.txt",
                                                 "S",
                                                 "L",
                                                 "R",
                                                 "U",
                                                 "D",
                                                 "11",
                                                 "UL",
                                                 "CR",
                                                 std::string(63, 'A'),
                                                 std::string(64, 'A'),
                                                 std::string(70, 'B'),
                                                 std::string(71, 'B')};
  return names;
}

Value AnyValue(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 8)) {
    case 8:
      return Value::Integer(in.ConsumeIntegralInRange<int64_t>(0, 80));  // rows, columns
    case 0:
      return Value::Nil();
    case 1:
      return Value::Character(in.ConsumeRandomLengthString(96));
    case 2:
      return Value::Character(
          in.PickValueInArray<std::string>({std::string("\0\xFF", 2), std::string(1, '\xFF'),
                                            std::string(300, '\xFF'), std::string("R\0ight", 6)}));
    case 3:
      return Value::Character(
          FixtureNames()[in.ConsumeIntegralInRange<size_t>(0, FixtureNames().size() - 1)]);
    case 4:
      return Value::Integer(in.ConsumeIntegral<int64_t>());
    case 5:
      return Value::Integer(in.ConsumeIntegralInRange<int64_t>(-300, 300));
    case 6:
      return Value::Floating(AnyDouble(in));
    default:
      return Value::Logical(in.ConsumeBool());
  }
}

Key AnyKey(FuzzedDataProvider& in) {
  static constexpr uint8_t kScans[] = {0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
                                       0x4E, 0x4F, 0x50, 0x51, 0x3B, 0x52, 0x53};
  Key k;
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      k.ascii = in.PickValueInArray<uint8_t>({0x03, 0x1B, 'Q', 'q', 0x0D});
      break;
    case 1:
      k.ascii = in.ConsumeIntegral<uint8_t>();
      k.scan = in.ConsumeIntegral<uint8_t>();
      break;
    default:
      k.scan = in.PickValueInArray(kScans);
      break;
  }
  k.shift = in.ConsumeIntegralInRange<int>(0, 3) == 0;
  return k;
}

void AnyFailures(FuzzedDataProvider& in, ModelPc& pc) {
  const int failures = in.ConsumeIntegralInRange<int>(0, 2);
  for (int i = 0; i < failures; ++i) {
    const auto service =
        static_cast<DosService>(in.ConsumeIntegralInRange<int>(0, kDosServiceCount - 1));
    const auto nth = in.ConsumeIntegralInRange<uint32_t>(0, 8);
    pc.FailService(service, nth, in.ConsumeIntegral<uint16_t>());
  }
}

std::optional<Value> CallChecked(StrictPc& pc, ProgramRun& run, const Routine& routine,
                                 const std::vector<Value>& args) {
  pc.Allow(routine.name, FactsOf(routine).reach);
  const uint8_t port61 = pc.Port61();
  const uint16_t flags = pc.Flags();
  const size_t portWrites = pc.PortWrites().Total();
  const size_t requests = pc.DosRequests().Total();
  Value result;
  bool ended = true;
  try {
    result = run.Call(routine, args);
  } catch (const NoMoreKeys&) {
    ended = false;
  }
  pc.AllowAll();
  CheckSandbox(pc, routine, ended ? std::optional<Value>(result) : std::nullopt,
               pc.DosRequests().Total() != requests);
  if (!ended) {
    CloseEverything(pc);
    return std::nullopt;
  }
  CheckAnswer(routine, result);
  if (pc.Files().OpenCount() != 0) {
    std::fprintf(stderr, "fuzz: %s left a file open\n", routine.name);
    std::abort();
  }
  // A routine that sounded the speaker cleared both its bits again, and
  // kept the other bits of port 61h as it found them.
  if (pc.PortWrites().Total() != portWrites &&
      ((pc.Port61() & kSpeakerBits) != 0 ||
       (pc.Port61() & ~kSpeakerBits) != (port61 & ~kSpeakerBits))) {
    std::fprintf(stderr, "fuzz: %s left port 61h at %02X, found at %02X\n", routine.name,
                 pc.Port61(), port61);
    std::abort();
  }
  if (pc.Flags() != flags) {
    std::fprintf(stderr, "fuzz: %s left the flags at %04X, found at %04X\n", routine.name,
                 pc.Flags(), flags);
    std::abort();
  }
  return result;
}

}  // namespace fn::fuzz
