// fnrun's statement lines and literals, through to the routine calls: each
// line of the input is parsed as a statement and, when it parses, run on
// the strict PC, as fnrun runs its statements in order on one program run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz/harness.h"
#include "tools/fnrun/statements.h"

namespace {

constexpr size_t kMostStatements = 8;

// Enough keys for a viewer to page about and leave, and for a picture.
const fn::Key kKeys[] = {{0, 0x51, false}, {0, 0x4F, false}, {0, 0x49, true}, {0, 0x4D, true},
                         {0, 0x48, false}, {0x03, 0, false}, {0, 0x47, false}, {0x1B, 0, false},
                         {'x', 0, false},  {0, 0x50, false}, {'Q', 0, false}};

void MustSayWhy(const std::string& line, const std::string& error) {
  if (!error.empty()) return;
  std::fprintf(stderr, "fuzz: refused without a message: %s\n", line.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fn;
  const std::string input(reinterpret_cast<const char*>(data), size);
  fn::ModelSettings settings;
  settings.root = fuzz::Drive();
  fuzz::StrictPc pc(settings);
  for (const Key& k : kKeys) pc.PushKey(k);
  ProgramRun run(pc);

  size_t start = 0;
  for (size_t n = 0; n < kMostStatements && start <= input.size(); ++n) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;

    std::string error;
    if (!fnrun::ParseLiteral(line, &error)) MustSayWhy(line, error);
    error.clear();
    auto statement = fnrun::ParseStatement(line, ProgramRun::Table(), &error);
    if (!statement) {
      MustSayWhy(line, error);
      continue;
    }
    if (const auto* call = std::get_if<fnrun::CallStatement>(&*statement)) {
      if (auto result = fuzz::CallChecked(pc, run, *call->routine, call->args))
        (void)ToLiteral(*result);
    } else {
      const auto& say = std::get<fnrun::SayStatement>(*statement);
      pc.Say(say.row, say.column, say.text);
    }
  }
  fuzz::RestoreDrive();
  return 0;
}
