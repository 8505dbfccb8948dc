// The public face of fnlib over a program run on the modelled or host PC.
#include "fnlib/fnlib.h"

#include <unistd.h>

#include <vector>

#include "frame/value.h"
#include "host/host_pc.h"
#include "host/terminal.h"
#include "program/program_run.h"

namespace fnlib {

// Reads a value's members whole, without going through a double.
struct ValueAccess {
  static int64_t Integer(const Value& v) { return v.integer_; }
};

namespace {

fn::Value Inner(const Value& v) {
  switch (v.GetKind()) {
    case Value::Kind::Nil:
      return fn::Value::Nil();
    case Value::Kind::Character:
      return fn::Value::Character(v.Text());
    case Value::Kind::Integer:
      return fn::Value::Integer(ValueAccess::Integer(v));
    case Value::Kind::Floating:
      return fn::Value::Floating(v.Number());
    case Value::Kind::Logical:
      return fn::Value::Logical(v.Truth());
  }
  return fn::Value::Nil();
}

Value Outer(const fn::Value& v) {
  switch (v.kind) {
    case fn::Value::Kind::Nil:
      return Value();
    case fn::Value::Kind::Character:
      return Value::Character(v.text);
    case fn::Value::Kind::Integer:
      return Value::Integer(v.integer);
    case fn::Value::Kind::Floating:
      return Value::Floating(v.floating);
    case fn::Value::Kind::Logical:
      return Value::Logical(v.logical);
  }
  return Value();
}

}  // namespace

Value Value::Character(std::string_view text) {
  Value v;
  v.kind_ = Kind::Character;
  v.text_ = std::string(text);
  return v;
}

Value Value::Integer(int64_t number) {
  Value v;
  v.kind_ = Kind::Integer;
  v.integer_ = number;
  return v;
}

Value Value::Floating(double number) {
  Value v;
  v.kind_ = Kind::Floating;
  v.floating_ = number;
  return v;
}

Value Value::Logical(bool value) {
  Value v;
  v.kind_ = Kind::Logical;
  v.logical_ = value;
  return v;
}

double Value::Number() const {
  if (kind_ == Kind::Integer) return static_cast<double>(integer_);
  if (kind_ == Kind::Floating) return floating_;
  return 0;
}

std::string Value::Literal() const { return fn::ToLiteral(Inner(*this)); }

VersionNumber Version() { return {FNLIB_VERSION_MAJOR, FNLIB_VERSION_MINOR, FNLIB_VERSION_PATCH}; }

const char* VersionString() { return FNLIB_VERSION_STRING; }

const char* Routine::Name() const {
  return entry_ == nullptr ? "" : static_cast<const fn::Routine*>(entry_)->name;
}

struct Run::Impl {
  explicit Impl(const Options& o) : pc(Settings(o)), run(pc) {}

  fn::host::HostSettings Settings(const Options& o) {
    fn::host::HostSettings s;
    s.model.mode = o.mode;
    s.model.root = o.root;
    s.model.dosVersion = o.dosVersion;
    s.model.station = o.station;
    if (o.host && isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
      terminal = std::make_unique<fn::host::Terminal>();
      s.console = terminal.get();
    }
    return s;
  }

  std::unique_ptr<fn::host::Terminal> terminal;  // before pc: pc shows on it
  fn::host::HostPc pc;
  fn::ProgramRun run;
};

Run::Run(const Options& options) : impl_(std::make_unique<Impl>(options)) {}

Run::~Run() {
  if (impl_->terminal) impl_->terminal->Restore();
}

Routine Run::Find(std::string_view name) { return Routine(fn::ProgramRun::Table().Find(name)); }

Value Run::Call(Routine routine, std::span<const Value> args) {
  if (!routine) throw UnknownRoutine("(none)");
  std::vector<fn::Value> inner;
  inner.reserve(args.size());
  for (const Value& v : args) inner.push_back(Inner(v));
  try {
    const fn::Value result =
        impl_->run.Call(*static_cast<const fn::Routine*>(routine.entry_), inner);
    impl_->pc.StatementEnded();
    return Outer(result);
  } catch (const fn::NoMoreKeys&) {
    throw NoMoreKeys();
  }
}

Value Run::Call(Routine routine, std::initializer_list<Value> args) {
  return Call(routine, std::span<const Value>(args.begin(), args.size()));
}

Value Run::Call(std::string_view name, std::span<const Value> args) {
  const Routine r = Find(name);
  if (!r) throw UnknownRoutine(std::string(name));
  return Call(r, args);
}

Value Run::Call(std::string_view name, std::initializer_list<Value> args) {
  return Call(name, std::span<const Value>(args.begin(), args.size()));
}

uint8_t Run::CharAt(int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return 0;
  return impl_->pc.CharAt(row, column);
}

uint8_t Run::AttrAt(int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return 0;
  return impl_->pc.AttrAt(row, column);
}

std::string Run::RowText(int row) const {
  std::string text(kColumns, '\0');
  for (int c = 0; c < kColumns; ++c)
    text[static_cast<size_t>(c)] = static_cast<char>(CharAt(row, c));
  return text;
}

void Run::Say(int row, int column, std::string_view text, uint8_t attribute) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  impl_->pc.Say(row, column, std::string(text), attribute);
  impl_->pc.StatementEnded();
}

uint8_t Run::VideoMode() const { return impl_->pc.Mode(); }

void Run::PushKey(uint8_t ascii, uint8_t scan, bool shift) {
  impl_->pc.PushKey({ascii, scan, shift});
}

}  // namespace fnlib
