// fnrun's statement lines and literals, through to the routine calls. The
// input is read as a statement file (KEYS, DUMP and ATTRS lines and
// comments included) and, line by line, as statements and literals; what
// parses is run on the strict PC in order on one program run, as fnrun
// runs it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/harness.h"
#include "tools/fnrun/statements.h"

namespace {

constexpr size_t kMostStatements = 12;

// Enough keys for a viewer to page about and leave, and for a picture.
const fn::Key kKeys[] = {{0, 0x51, false}, {0, 0x4F, false}, {0, 0x49, true},  {0, 0x4D, true},
                         {0, 0x48, false}, {0x03, 0, false}, {0, 0x47, false}, {0x1B, 0, false},
                         {'x', 0, false},  {0, 0x50, false}, {'Q', 0, false}};

void MustSayWhy(const std::string& text, const std::string& error) {
  if (!error.empty()) return;
  std::fprintf(stderr, "fuzz: refused without a message: %s\n", text.c_str());
  std::abort();
}

void Run(fn::fuzz::StrictPc& pc, fn::ProgramRun& run, const fn::fnrun::Statement& statement) {
  using namespace fn::fnrun;
  if (const auto* call = std::get_if<CallStatement>(&statement)) {
    if (auto result = fn::fuzz::CallChecked(pc, run, *call->routine, call->args))
      (void)fn::ToLiteral(*result);
  } else if (const auto* say = std::get_if<SayStatement>(&statement)) {
    pc.Say(say->row, say->column, say->text);
  } else if (const auto* keys = std::get_if<KeysStatement>(&statement)) {
    for (const fn::Key& k : keys->keys) pc.PushKey(k);
  }
  // DUMP and ATTRS only print the page.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  const std::string input(reinterpret_cast<const char*>(data), size);
  ModelSettings settings;
  settings.root = fuzz::Drive();
  fuzz::StrictPc& pc = fuzz::Machine(settings);
  for (const Key& k : kKeys) pc.PushKey(k);
  ProgramRun run(pc);

  std::string error;
  if (auto script = fnrun::ParseScript(input, ProgramRun::Table(), &error)) {
    for (size_t n = 0; n < script->size() && n < kMostStatements; ++n) Run(pc, run, (*script)[n]);
  } else {
    MustSayWhy(input, error);
  }

  size_t start = 0;
  for (size_t n = 0; n < kMostStatements && start <= input.size(); ++n) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;

    error.clear();
    if (!fnrun::ParseLiteral(line, &error)) MustSayWhy(line, error);
    error.clear();
    auto statement = fnrun::ParseStatement(line, ProgramRun::Table(), &error);
    if (!statement) {
      MustSayWhy(line, error);
      continue;
    }
    Run(pc, run, *statement);
  }
  fuzz::RestoreDrive();
  return 0;
}
