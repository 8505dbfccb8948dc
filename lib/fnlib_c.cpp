// SPDX-License-Identifier: MIT
// The C interface over the C++ API: each function catches what the C++
// side throws and answers a status, with the text kept as the last error.
#include "fnlib/fnlib_c.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "fnlib/fnlib.h"

// Carries C values and handles into a C++ run and back. A call turns its parameters into Values
// that own their text, runs the routine, keeps the result in the run and gives the caller a
// fnlib_value pointing into it, so a text result holds only until the run stores its next result
// or is freed. A failure with a run at hand is written to that run's error, others to a string of
// the calling thread, and fnlib_last_error picks between the two by its argument. Success leaves
// the earlier text standing, so the status has to be read first.
struct fnlib_run {
  explicit fnlib_run(const fnlib::Options& o) : run(o) {}
  fnlib::Run run;
  fnlib::Value result;  // the last result, whose text the caller reads
  // Kept from call to call: clear() leaves the capacity, so later parameters reuse it.
  std::vector<fnlib::Value> args;
  std::string error;
};

namespace {

// The last failure on this thread that had no run.
thread_local std::string threadError;

// Every routine's handle, made once; a C handle points at one of them.
const std::vector<fnlib::Routine>& Handles() {
  // Built on first use and const from then on. The elements never move, which is what lets their
  // addresses serve as C handles.
  static const std::vector<fnlib::Routine> handles = [] {
    std::vector<fnlib::Routine> h;
    for (const std::string& name : fnlib::Run::Routines()) h.push_back(fnlib::Run::Find(name));
    return h;
  }();
  return handles;
}

// The cast back holds only for a pointer that fnlib_find gave out, since it takes the handle for
// the address of an element of Handles().
const fnlib::Routine* HandleOf(fnlib_routine r) { return reinterpret_cast<const fnlib::Routine*>(r); }

// Runs f, turning what it throws into a status with its text in `error`.
template <typename F>
fnlib_status Guarded(std::string& error, F&& f) {
  // The library's own classes derive from std::exception, so their handlers must stand before the
  // general one; a class without a handler here is reported as FNLIB_FAILED.
  try {
    f();
    return FNLIB_OK;
  } catch (const fnlib::UnknownRoutine& e) {
    error = e.what();
    return FNLIB_UNKNOWN_ROUTINE;
  } catch (const fnlib::UnknownKey& e) {
    error = e.what();
    return FNLIB_UNKNOWN_KEY;
  } catch (const fnlib::BadOptions& e) {
    error = e.what();
    return FNLIB_BAD_OPTIONS;
  } catch (const fnlib::NotCp437& e) {
    error = e.what();
    return FNLIB_NOT_CP437;
  } catch (const fnlib::NoMoreKeys& e) {
    error = e.what();
    return FNLIB_NO_MORE_KEYS;
  } catch (const fnlib::TerminalError& e) {
    error = e.what();
    return FNLIB_TERMINAL;
  } catch (const std::exception& e) {
    // Storing the text may throw in its turn, as when memory has run out; the status goes back all
    // the same.
    try {
      error = e.what();
    } catch (...) {
    }
    return FNLIB_FAILED;
  } catch (...) {
    return FNLIB_FAILED;
  }
}

fnlib_status BadArgument(std::string& error, const char* what) {
  error = what;
  return FNLIB_BAD_ARGUMENT;
}

// The text is copied by its length, NULs included, so the caller's buffer need not outlive the
// conversion.
fnlib::Value Inner(const fnlib_value& v) {
  switch (v.kind) {
    case FNLIB_CHARACTER:
      return fnlib::Value::Character(
          v.text == nullptr ? std::string_view() : std::string_view(v.text, v.length));
    case FNLIB_INTEGER:
      return fnlib::Value::Integer(v.integer);
    case FNLIB_FLOATING:
      return fnlib::Value::Floating(v.floating);
    case FNLIB_LOGICAL:
      return fnlib::Value::Logical(v.logical != 0);
    case FNLIB_NIL:
      break;
  }
  // Also reached by a kind outside the enumeration, which C code can pass: it counts as NIL.
  return fnlib::Value();
}

// The text is lent, not copied: v must outlive the answer, which is why Call passes run->result
// and not a temporary.
fnlib_value Outer(const fnlib::Value& v) {
  switch (v.GetKind()) {
    case fnlib::Value::Kind::Character:
      return fnlib_text(v.Text().c_str(), v.Text().size());
    case fnlib::Value::Kind::Integer:
      return fnlib_integer(static_cast<int64_t>(v.Number()));
    case fnlib::Value::Kind::Floating:
      return fnlib_floating(v.Number());
    case fnlib::Value::Kind::Logical:
      return fnlib_logical(v.Truth() ? 1 : 0);
    case fnlib::Value::Kind::Nil:
      break;
  }
  return fnlib_nil();
}

// As snprintf: as much as fits and a NUL; the whole length.
size_t CopyOut(const std::string& text, char* buffer, size_t size) {
  if (buffer != nullptr && size > 0) {
    // One byte is held back for the NUL: a text of 80 bytes and a size of 4 give n = 3, with the
    // NUL in buffer[3].
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  // An answer of size or more tells the caller that the text was cut; a null buffer or a zero size
  // just measures.
  return text.size();
}

// Both public call functions end here. A null routine means a lookup by name, so name must not be
// null then.
fnlib_status Call(fnlib_run* run, const fnlib::Routine* routine, const char* name,
                  const fnlib_value* args, size_t count, fnlib_value* result) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  if (args == nullptr && count > 0) return BadArgument(run->error, "no parameters for a count");
  // Cleared before anything can throw, so that a failed call leaves NIL and not an older value.
  if (result != nullptr) *result = fnlib_nil();
  return Guarded(run->error, [&] {
    run->args.clear();
    for (size_t i = 0; i < count; ++i) run->args.push_back(Inner(args[i]));
    const std::span<const fnlib::Value> params(run->args);
    if (routine != nullptr)
      run->result = run->run.Call(*routine, params);
    else
      run->result = run->run.Call(std::string_view(name), params);
    // Taken from the stored result, after the assignment, so that the text pointer refers to
    // storage the run keeps.
    if (result != nullptr) *result = Outer(run->result);
  });
}

}  // namespace

extern "C" {

// The empty braces zero every member; the other makers start from this value, so the members their
// kind doesn't use stay zero.
fnlib_value fnlib_nil(void) {
  fnlib_value v{};
  v.kind = FNLIB_NIL;
  return v;
}

// Keeps the caller's pointer, which must stay valid until the value has been used. A null text
// gets length 0 whatever length says.
fnlib_value fnlib_text(const char* text, size_t length) {
  fnlib_value v = fnlib_nil();
  v.kind = FNLIB_CHARACTER;
  v.text = text;
  v.length = text == nullptr ? 0 : length;
  return v;
}

fnlib_value fnlib_integer(int64_t number) {
  fnlib_value v = fnlib_nil();
  v.kind = FNLIB_INTEGER;
  v.integer = number;
  return v;
}

fnlib_value fnlib_floating(double number) {
  fnlib_value v = fnlib_nil();
  v.kind = FNLIB_FLOATING;
  v.floating = number;
  return v;
}

fnlib_value fnlib_logical(int value) {
  fnlib_value v = fnlib_nil();
  v.kind = FNLIB_LOGICAL;
  v.logical = value != 0 ? 1 : 0;
  return v;
}

fnlib_options fnlib_default_options(void) {
  const fnlib::Options o;
  fnlib_options c{};
  c.host = o.host ? 1 : 0;
  c.mode = o.mode;
  // A pointer into o.root would dangle once o is gone; null tells fnlib_run_new to keep the
  // default root.
  c.root = nullptr;
  c.dos_version = o.dosVersion;
  c.station = o.station;
  return c;
}

const char* fnlib_version_string(void) { return fnlib::VersionString(); }

void fnlib_version(int* major, int* minor, int* patch) {
  const fnlib::VersionNumber v = fnlib::Version();
  if (major != nullptr) *major = v.major;
  if (minor != nullptr) *minor = v.minor;
  if (patch != nullptr) *patch = v.patch;
}

// No run exists yet to hold an error, so failures go to the thread's string and are read with
// fnlib_last_error(NULL).
fnlib_status fnlib_run_new(const fnlib_options* options, fnlib_run** run) {
  if (run == nullptr) return BadArgument(threadError, "no place for the run");
  *run = nullptr;
  const fnlib_options c = options != nullptr ? *options : fnlib_default_options();
  return Guarded(threadError, [&] {
    fnlib::Options o;
    o.host = c.host != 0;
    o.mode = c.mode;
    if (c.root != nullptr) o.root = c.root;
    o.dosVersion = c.dos_version;
    o.station = c.station;
    *run = new fnlib_run(o);
  });
}

// Null is allowed. Destroying the run gives the terminal back and ends the texts its results and
// last error point at.
void fnlib_run_free(fnlib_run* run) { delete run; }

const char* fnlib_last_error(const fnlib_run* run) {
  return run != nullptr ? run->error.c_str() : threadError.c_str();
}

fnlib_routine fnlib_find(const char* name) {
  if (name == nullptr) return nullptr;
  const fnlib::Routine r = fnlib::Run::Find(name);
  if (!r) return nullptr;
  // r is a local, so the lasting element with the same name is looked up. The comparison uses r's
  // own name, since the caller's spelling may differ, as "fnrev" does for FNREV.
  for (const fnlib::Routine& h : Handles())
    if (std::strcmp(h.Name(), r.Name()) == 0) return reinterpret_cast<fnlib_routine>(&h);
  return nullptr;
}

const char* fnlib_routine_name(fnlib_routine routine) {
  return routine == nullptr ? "" : HandleOf(routine)->Name();
}

size_t fnlib_routine_count(void) { return Handles().size(); }

// Null marks the end, so a caller can step through the indexes until it comes.
const char* fnlib_routine_at(size_t index) {
  return index < Handles().size() ? Handles()[index].Name() : nullptr;
}

fnlib_status fnlib_call(fnlib_run* run, const char* name, const fnlib_value* args, size_t count,
                        fnlib_value* result) {
  // With neither a name nor a run, Call reports the missing run, as there is no run->error to
  // write to.
  if (name == nullptr && run != nullptr) return BadArgument(run->error, "no routine name");
  return Call(run, nullptr, name == nullptr ? "" : name, args, count, result);
}

fnlib_status fnlib_call_routine(fnlib_run* run, fnlib_routine routine, const fnlib_value* args,
                                size_t count, fnlib_value* result) {
  // Stands in for a null handle: Run::Call refuses an empty Routine, which gives
  // FNLIB_UNKNOWN_ROUTINE. A null passed on would select the lookup by name, with no name.
  static const fnlib::Routine none;
  return Call(run, routine == nullptr ? &none : HandleOf(routine), nullptr, args, count, result);
}

// All or nothing: PushKeys reads every name before it pushes the first key, so an unknown name
// leaves the queue as it was.
fnlib_status fnlib_push_keys(fnlib_run* run, const char* names) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  if (names == nullptr) return BadArgument(run->error, "no key names");
  return Guarded(run->error, [&] { run->run.PushKeys(names); });
}

fnlib_status fnlib_push_key(fnlib_run* run, uint8_t ascii, uint8_t scan, int shift) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  return Guarded(run->error, [&] { run->run.PushKey(ascii, scan, shift != 0); });
}

int fnlib_char_at(const fnlib_run* run, int row, int column) {
  return run == nullptr ? 0 : run->run.CharAt(row, column);
}

int fnlib_attr_at(const fnlib_run* run, int row, int column) {
  return run == nullptr ? 0 : run->run.AttrAt(row, column);
}

size_t fnlib_row_text(const fnlib_run* run, int row, char* buffer, size_t size) {
  std::string text;
  // RowText answers 80 NULs for a row off the screen; the range check makes that an empty text
  // instead.
  if (run != nullptr && row >= 0 && row < fnlib::Run::kRows) {
    try {
      text = run->run.RowText(row);
    } catch (...) {
    }
  }
  return CopyOut(text, buffer, size);
}

size_t fnlib_row_utf8(const fnlib_run* run, int row, char* buffer, size_t size) {
  std::string text;
  try {
    if (run != nullptr) text = run->run.ScreenRowUtf8(row);
  } catch (...) {
  }
  return CopyOut(text, buffer, size);
}

size_t fnlib_screen_text(const fnlib_run* run, char* buffer, size_t size) {
  std::string text;
  try {
    for (int r = 0; run != nullptr && r < fnlib::Run::kRows; ++r) text += run->run.RowText(r) + "\n";
  } catch (...) {
    // A screen cut short by an exception is dropped, so the caller gets all rows or an empty text.
    text.clear();
  }
  return CopyOut(text, buffer, size);
}

size_t fnlib_screen_utf8(const fnlib_run* run, char* buffer, size_t size) {
  std::string text;
  try {
    for (int r = 0; run != nullptr && r < fnlib::Run::kRows; ++r)
      text += run->run.ScreenRowUtf8(r) + "\n";
  } catch (...) {
    text.clear();
  }
  return CopyOut(text, buffer, size);
}

int fnlib_video_mode(const fnlib_run* run) { return run == nullptr ? 0 : run->run.VideoMode(); }

// A position off the screen draws nothing and still answers FNLIB_OK.
fnlib_status fnlib_say(fnlib_run* run, int row, int column, const char* text, size_t length,
                       uint8_t attribute) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  if (text == nullptr && length > 0) return BadArgument(run->error, "no text for a length");
  return Guarded(run->error, [&] {
    run->run.Say(row, column, std::string_view(text == nullptr ? "" : text, length), attribute);
  });
}

fnlib_status fnlib_suspend(fnlib_run* run) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  return Guarded(run->error, [&] { run->run.Suspend(); });
}

// Does nothing for a run without a terminal or with one already active; a terminal that fails
// gives FNLIB_TERMINAL.
fnlib_status fnlib_resume(fnlib_run* run) {
  if (run == nullptr) return BadArgument(threadError, "no run");
  return Guarded(run->error, [&] { run->run.Resume(); });
}

fnlib_status fnlib_to_cp437(const char* utf8, size_t utf8_length, char* buffer, size_t size,
                            size_t* length) {
  if (length != nullptr) *length = 0;
  if (utf8 == nullptr && utf8_length > 0) return BadArgument(threadError, "no text for a length");
  return Guarded(threadError, [&] {
    const std::string text = fnlib::ToCp437(std::string_view(utf8 == nullptr ? "" : utf8, utf8_length));
    // A text that doesn't fit is still FNLIB_OK; the caller sees the cut by comparing *length with
    // size. On a failed conversion the buffer is untouched and *length stays 0.
    const size_t n = CopyOut(text, buffer, size);
    if (length != nullptr) *length = n;
  });
}

size_t fnlib_to_utf8(const char* cp437, size_t cp437_length, char* buffer, size_t size) {
  std::string text;
  try {
    if (cp437 != nullptr) text = fnlib::ToUtf8(std::string_view(cp437, cp437_length));
  } catch (...) {
  }
  return CopyOut(text, buffer, size);
}

}  // extern "C"
