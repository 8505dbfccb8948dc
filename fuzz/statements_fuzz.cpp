// SPDX-License-Identifier: MIT
// fnrun's statement lines and literals, through to the routine calls. The
// input is read as a statement file (KEYS, DUMP and ATTRS lines and
// comments included) and, line by line, as statements and literals; what
// parses is run on the strict PC in order on one program run, as fnrun
// runs it. A file of the input's lines many times over must read as those
// lines read one by one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/harness.h"
#include "statement/reader.h"
#include "fnrun/statements.h"

namespace {

constexpr size_t kMostStatements = 12;
constexpr size_t kMostCopies = 2000;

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
    pc.Say(say->row, say->column, say->text, say->attribute);
  } else if (const auto* keys = std::get_if<KeysStatement>(&statement)) {
    for (const fn::Key& k : keys->keys) pc.PushKey(k);
  }
  // DUMP and ATTRS only print the page.
}

// The input's lines as a statement file reads them: a line feed ends each,
// and a last line without one is a line too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

[[noreturn]] void Differs(const std::string& what, size_t copies) {
  std::fprintf(stderr, "fuzz: a file of %zu copies of the input %s\n", copies, what.c_str());
  std::abort();
}

// The routine table as the line reader looks names up.
class TableNames final : public fn::statement::Names {
 public:
  const void* Find(const char* name, size_t length) const override {
    return fn::ProgramRun::Table().Find(std::string_view(name, length));
  }
};

// A line as the reader takes it: 1 when it is a statement, 0 when it is
// blank or a comment, -1 when it is refused.
int Read(const std::string& line, fn::statement::LineOf of, fn::statement::Statement* st) {
  if (!fn::statement::ReadLine(line.data(), line.size(), of, TableNames(), st)) return -1;
  return st->kind == fn::statement::StatementKind::Skip ? 0 : 1;
}

// A statement file of many lines, the input's lines over and over, reads
// as its lines one by one do: it parses when every line parses on its own,
// into as many statements as they give, and otherwise names the first
// line that does not. Only the file's first line may begin with a
// byte-order mark, so the input's first line is read both ways.
void CheckManyLines(const std::string& input, const std::vector<std::string>& lines) {
  using fn::statement::LineOf;
  if (lines.empty()) return;
  static fn::statement::Statement st;  // large: one for every input
  const int firstOfFile = Read(lines[0], LineOf::FirstOfFile, &st);
  const int firstOfCopy = Read(lines[0], LineOf::File, &st);
  size_t rest = 0;     // statements of the other lines
  size_t restBad = 0;  // the first of them refused, counted from 1; 0: none
  for (size_t i = 1; i < lines.size(); ++i) {
    const int r = Read(lines[i], LineOf::File, &st);
    if (r < 0 && restBad == 0) restBad = i + 1;
    rest += r > 0;
  }
  // Up to 4 KiB of text, and at least two copies: line numbers run on
  // from one copy into the next.
  const size_t copies = std::max<size_t>(2, std::min<size_t>(kMostCopies, 4096 / input.size()));
  std::string text;
  for (size_t c = 0; c < copies; ++c) {
    text += input;
    if (input.back() != '\n') text += '\n';
  }
  size_t firstBad = 0;
  if (firstOfFile < 0)
    firstBad = 1;
  else if (restBad != 0)
    firstBad = restBad;
  else if (firstOfCopy < 0)
    firstBad = lines.size() + 1;

  std::string error;
  auto script = fn::fnrun::ParseScript(text, fn::ProgramRun::Table(), &error);
  if (firstBad != 0) {
    if (script)
      Differs("parses, though its line " + std::to_string(firstBad) + " does not", copies);
    if (error.rfind("line " + std::to_string(firstBad) + ": ", 0) != 0)
      Differs("is refused as \"" + error + "\", not at line " + std::to_string(firstBad), copies);
    return;
  }
  const size_t want = (firstOfFile > 0) + (copies - 1) * (firstOfCopy > 0) + rest * copies;
  if (!script) Differs("is refused (" + error + "), though each line parses", copies);
  if (script->size() != want)
    Differs("gives " + std::to_string(script->size()) + " statements, not " + std::to_string(want),
            copies);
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

  // The first lines are parsed as literals and as statements, and what
  // parses is run.
  const std::vector<std::string> lines = Lines(input);
  for (size_t n = 0; n < lines.size() && n < kMostStatements; ++n) {
    const std::string& line = lines[n];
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
  CheckManyLines(input, lines);
  fuzz::RestoreDrive();
  return 0;
}
