#include "fuzz/harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>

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

struct DriveHolder {
  fs::path root;
  std::set<std::string> entries;
  std::set<std::string> outside;
  DriveHolder() {
    root = fs::temp_directory_path() / ("fnlib-fuzz-" + std::to_string(::getpid()));
    MakeDrive(root);
    entries = Entries(root);
    outside = Entries(OutsideOf(root));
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

[[noreturn]] void Broken(const Routine& routine, const Value& result, const char* what) {
  std::fprintf(stderr, "fuzz: %s answered %s: %s\n", routine.name, ToLiteral(result).c_str(), what);
  std::abort();
}

// What every call of each routine answers, whatever it is given.
void CheckAnswer(const Routine& routine, const Value& v) {
  const RoutineFacts* facts = FactsOf(routine);
  if (!Allowed(facts, v)) Broken(routine, v, facts->broken);
}

// Nothing outside the drive changed, and a viewer shows nothing of it.
void CheckSandbox(ModelPc& pc, const Routine& routine, const std::optional<Value>& result) {
  if (Entries(OutsideOf(Holder().root)) != Holder().outside) {
    std::fprintf(stderr, "fuzz: %s changed a directory outside the drive\n", routine.name);
    std::abort();
  }
  const RoutineFacts* facts = FactsOf(routine);
  if (facts == nullptr || !facts->showsFiles || result != Value::Logical(true)) return;
  std::string shown;
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < pc.Columns(); ++column)
      shown += static_cast<char>(pc.CharAt(row, column));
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
  if (Entries(h.root) != h.entries) MakeDrive(h.root);
  WriteSecret(OutsideOf(h.root));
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
  pc.Allow(routine.name, FactsOf(routine));
  const uint8_t port61 = pc.Port61();
  const uint16_t flags = pc.Flags();
  const size_t portWrites = pc.PortWrites().Total();
  Value result;
  bool ended = true;
  try {
    result = run.Call(routine, args);
  } catch (const NoMoreKeys&) {
    ended = false;
  }
  pc.AllowAll();
  CheckSandbox(pc, routine, ended ? std::optional<Value>(result) : std::nullopt);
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
