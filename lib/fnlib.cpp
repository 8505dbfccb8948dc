// SPDX-License-Identifier: MIT
// The public face of fnlib over a program run on the modelled or host PC.
#include "fnlib/fnlib.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "frame/value.h"
#include "host/host_pc.h"
#include "host/console.h"
#include "platform/cp437.h"
#include "platform/key_names.h"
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

Error::~Error() = default;

UnknownRoutine::UnknownRoutine(const std::string& name)
    : std::invalid_argument("unknown routine " + name) {}
UnknownRoutine::~UnknownRoutine() = default;

UnknownKey::UnknownKey(const std::string& name) : std::invalid_argument("unknown key name " + name) {}
UnknownKey::~UnknownKey() = default;

BadOptions::BadOptions(const std::string& why) : std::invalid_argument(why) {}
BadOptions::~BadOptions() = default;

NotCp437::NotCp437(const std::string& why) : std::invalid_argument(why) {}
NotCp437::~NotCp437() = default;

NoMoreKeys::NoMoreKeys() : std::runtime_error("a routine waits for a key and no key is left") {}
NoMoreKeys::~NoMoreKeys() = default;

TerminalError::TerminalError(const std::string& why) : std::runtime_error(why) {}
TerminalError::~TerminalError() = default;

std::string ToCp437(std::string_view utf8) {
  std::string out;
  std::string refused;
  if (!fn::Utf8ToCp437Exact(utf8, &out, &refused)) throw NotCp437(refused);
  return out;
}

std::string ToUtf8(std::string_view cp437) { return fn::Cp437TextToUtf8(cp437); }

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

namespace {

// Options::root is UTF-8 on every host, whatever the system's own code page.
std::filesystem::path RootOf(const Options& o) {
  const std::u8string root(o.root.begin(), o.root.end());
  std::error_code ec;
  const std::filesystem::path path(root);
  if (o.root.empty() || !std::filesystem::is_directory(path, ec))
    throw BadOptions("Options::root takes an existing directory, not '" + o.root + "'");
  return path;
}

}  // namespace

struct Run::Impl {
  explicit Impl(const Options& o) : pc(Settings(o)), run(pc) {}

  fn::host::HostSettings Settings(const Options& o) {
    fn::host::HostSettings s;
    s.model.mode = o.mode;
    s.model.root = RootOf(o);
    s.model.dosVersion = o.dosVersion;
    s.model.station = o.station;
    const fn::host::StandardStreams on = fn::host::StandardStreamsOnConsole();
    if (o.host && on.input && on.output) {
      terminal = fn::host::MakeUserConsole();
      s.console = terminal.get();
    }
    return s;
  }

  // What the program printed so far reaches its screen before the terminal
  // is taken, not the PC's screen after.
  void BeforeTakingTheTerminal() {
    if (!terminal || terminal->Active()) return;
    std::cout.flush();
    std::fflush(stdout);
  }

  // The terminal failed: it is given back, and the caller hears of it.
  [[noreturn]] void TerminalFailed(const std::exception& e) {
    CloseFilesLeftOpen();
    if (terminal) terminal->Restore();
    throw TerminalError(e.what());
  }

  // No routine holds a file between calls; one stopped inside (FNVIEW at
  // its keys) would, and its handles would run out over a long session.
  void CloseFilesLeftOpen() {
    fn::DosFiles& files = pc.Files();
    for (uint32_t h = 0; files.OpenCount() > 0 && h <= 0xFFFF; ++h)
      files.Close(static_cast<uint16_t>(h));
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
  if (impl_ && impl_->terminal) impl_->terminal->Restore();
}

Run::Run(Run&&) noexcept = default;

Run& Run::operator=(Run&& other) noexcept {
  if (this != &other) {
    if (impl_ && impl_->terminal) impl_->terminal->Restore();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

Routine Run::Find(std::string_view name) { return Routine(fn::ProgramRun::Table().Find(name)); }

std::vector<std::string> Run::Routines() {
  std::vector<std::string> names;
  for (const fn::Routine* r : fn::ProgramRun::Table().All()) names.emplace_back(r->name);
  return names;
}

namespace {
[[noreturn, gnu::cold, gnu::noinline]] void ThrowUnknown(std::string_view name) {
  throw UnknownRoutine(std::string(name));
}
}  // namespace

Value Run::Call(Routine routine, std::span<const Value> args) {
  if (!routine) ThrowUnknown("(none)");
  const auto& entry = *static_cast<const fn::Routine*>(routine.entry_);
  Value result;  // one return of one object: built in the caller's place
  Impl& impl = *impl_;
  impl.BeforeTakingTheTerminal();
  try {
    if (entry.form == fn::Form::Plain) {
      PublicFrame frame(args, result);
      impl.run.Invoke(entry, frame);
    } else {
      impl.CallReference(entry, args);  // the reference form gives NIL
    }
    impl.pc.StatementEnded();
  } catch (const fn::NoMoreKeys&) {
    impl.CloseFilesLeftOpen();
    throw NoMoreKeys();
  } catch (const fn::host::TerminalError& e) {
    impl.TerminalFailed(e);
  }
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

std::string Run::ScreenRowUtf8(int row) const {
  if (row < 0 || row >= kRows) return "";
  return fn::Cp437ScreenToUtf8(RowText(row));
}

void Run::Say(int row, int column, std::string_view text, uint8_t attribute) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  impl_->BeforeTakingTheTerminal();
  impl_->pc.Say(row, column, std::string(text), attribute);
  try {
    impl_->pc.StatementEnded();
  } catch (const fn::host::TerminalError& e) {
    impl_->TerminalFailed(e);
  }
}

uint8_t Run::VideoMode() const { return impl_->pc.Mode(); }

void Run::PushKey(uint8_t ascii, uint8_t scan, bool shift) {
  impl_->pc.PushKey({ascii, scan, shift});
}

void Run::PushKeys(std::string_view names) {
  std::vector<fn::Key> keys;
  size_t i = 0;
  while (i < names.size()) {
    if (names[i] == ' ' || names[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < names.size() && names[end] != ' ' && names[end] != '\t') ++end;
    fn::Key key;
    if (!fn::KeyNamed(names.data() + i, end - i, &key))
      throw UnknownKey(std::string(names.substr(i, end - i)));
    keys.push_back(key);
    i = end;
  }
  for (const fn::Key& key : keys) impl_->pc.PushKey(key);
}

void Run::Suspend() {
  if (impl_->terminal) impl_->terminal->Restore();
}

void Run::Resume() {
  if (!impl_->terminal || impl_->terminal->Active()) return;
  impl_->BeforeTakingTheTerminal();
  try {
    impl_->terminal->Show(impl_->pc);
  } catch (const fn::host::TerminalError& e) {
    impl_->TerminalFailed(e);
  }
}

}  // namespace fnlib
