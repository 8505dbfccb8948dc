// SPDX-License-Identifier: MIT
// The public face of fnlib over a program run on the modelled or host PC.
#include "fnlib/fnlib.h"

#include <unistd.h>

#include <vector>

#include "frame/value.h"
#include "host/host_pc.h"
#include "program/program_run.h"
#include "statement/number.h"

namespace fnlib {

// Reads a value's members whole, without going through a double.
struct ValueAccess {
  static int64_t Integer(const Value& v) { return v.integer_; }
  // A character value that takes the text's storage over.
  static Value Character(std::string&& text) {
    Value v;
    v.kind_ = Value::Kind::Character;
    v.text_ = std::move(text);
    return v;
  }
  // Makes v a character value of this text, in the storage it has.
  static void SetCharacter(Value& v, const char* text) {
    v.kind_ = Value::Kind::Character;
    // A byte at a time: the text was most likely written so just now (a
    // result area), and wide loads of fresh byte stores wait for them.
    v.text_.clear();
    for (; *text != '\0'; ++text) v.text_.push_back(*text);
    v.integer_ = 0;
    v.floating_ = 0;
    v.logical_ = false;
  }
};

namespace {

// The inner value of a parameter, written over one kept from an earlier
// call so that its text's storage is used again.
void AssignInner(const Value& v, fn::Value& to) {
  switch (v.GetKind()) {
    case Value::Kind::Nil:
      to.Reset(fn::Value::Kind::Nil);
      return;
    case Value::Kind::Character:
      to.Reset(fn::Value::Kind::Character);
      to.text.assign(v.Text());
      return;
    case Value::Kind::Integer:
      to.Reset(fn::Value::Kind::Integer);
      to.integer = ValueAccess::Integer(v);
      return;
    case Value::Kind::Floating:
      to.Reset(fn::Value::Kind::Floating);
      to.floating = v.Number();
      return;
    case Value::Kind::Logical:
      to.Reset(fn::Value::Kind::Logical);
      to.logical = v.Truth();
      return;
  }
  to.Reset(fn::Value::Kind::Nil);
}

fn::Value Inner(const Value& v) {
  fn::Value inner;
  AssignInner(v, inner);
  return inner;
}

// The run time of a public call: the routine reads the caller's values
// where they stand and writes its result straight into the value the call
// gives back, so that a plain-form call copies nothing on the way in and
// builds its result once.
class PublicFrame final : public fn::RunTime {
 public:
  PublicFrame(std::span<const Value> params, Value& result) : params_(params), result_(result) {}

  const char* ParamString(int n) override {
    const Value* v = Param(n);
    if (v == nullptr || v->GetKind() != Value::Kind::Character) return nullptr;
    return v->Text().c_str();  // ends at the first NUL the text holds
  }
  uint16_t ParamInt(int n) override {
    const Value* v = Param(n);
    if (v == nullptr) return 0;
    if (v->GetKind() == Value::Kind::Integer)
      return fn::statement::ParamIntOf(fn::statement::ValueKind::Integer, ValueAccess::Integer(*v),
                                       0);
    if (v->GetKind() == Value::Kind::Floating)
      return fn::statement::ParamIntOf(fn::statement::ValueKind::Floating, 0, v->Number());
    return 0;
  }
  void ReturnInt(uint16_t value) override { result_ = Value::Integer(static_cast<int16_t>(value)); }
  void ReturnLogical(uint16_t value) override { result_ = Value::Logical(value != 0); }
  void ReturnString(const char* text) override {
    ValueAccess::SetCharacter(result_, text == nullptr ? "" : text);
  }
  void ReturnNil() override {}

 private:
  const Value* Param(int n) const {
    if (n < 1 || static_cast<size_t>(n) > params_.size()) return nullptr;
    return &params_[static_cast<size_t>(n - 1)];
  }

  std::span<const Value> params_;
  Value& result_;
};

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
    const fn::host::StandardStreams on = fn::host::StandardStreamsOnConsole();
    if (o.host && on.input && on.output) {
      terminal = fn::host::MakeUserConsole();
      s.console = terminal.get();
    }
    return s;
  }

  std::unique_ptr<fn::host::Console> terminal;  // before pc: pc shows on it
  fn::host::HostPc pc;
  fn::ProgramRun run;
  const fn::RoutineTable& table = fn::ProgramRun::Table();  // kept: a call by name looks here
  // The parameters of the call under way, kept with their storage from
  // call to call: a call whose values fit where earlier ones stood
  // allocates nothing.
  std::vector<fn::Value> args;

  // The reference form points at inner values, made from the caller's.
  void CallReference(const fn::Routine& entry, std::span<const Value> outer) {
    if (args.size() < outer.size()) args.resize(outer.size());
    for (size_t i = 0; i < outer.size(); ++i) AssignInner(outer[i], args[i]);
    run.Call(entry, std::span<const fn::Value>(args.data(), outer.size()));
  }
};

Run::Run(const Options& options) : impl_(std::make_unique<Impl>(options)) {}

Run::~Run() {
  if (impl_->terminal) impl_->terminal->Restore();
}

Routine Run::Find(std::string_view name) { return Routine(fn::ProgramRun::Table().Find(name)); }

namespace {
[[noreturn, gnu::cold, gnu::noinline]] void ThrowUnknown(std::string_view name) {
  throw UnknownRoutine(std::string(name));
}
}  // namespace

Value Run::Call(Routine routine, std::span<const Value> args) {
  if (!routine) ThrowUnknown("(none)");
  const auto& entry = *static_cast<const fn::Routine*>(routine.entry_);
  Value result;  // one return of one object: built in the caller's place
  try {
    if (entry.form == fn::Form::Plain) {
      PublicFrame frame(args, result);
      impl_->run.Invoke(entry, frame);
    } else {
      impl_->CallReference(entry, args);  // the reference form gives NIL
    }
  } catch (const fn::NoMoreKeys&) {
    throw NoMoreKeys();
  }
  impl_->pc.StatementEnded();
  return result;
}

Value Run::Call(Routine routine, std::initializer_list<Value> args) {
  return Call(routine, std::span<const Value>(args.begin(), args.size()));
}

Value Run::Call(std::string_view name, std::span<const Value> args) {
  const Routine r(impl_->table.Find(name));
  if (!r) ThrowUnknown(name);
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
