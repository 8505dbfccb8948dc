// SPDX-License-Identifier: MIT
#pragma once
// fnlib: the native routines of the bookkeeping application, called by name
// from C++ on a modelled PC (deterministic, in memory) or on this computer
// (its terminal, file system and sound device).
//
//   fnlib::Run run;                          // a modelled PC
//   fnlib::Value v = run.Call("FNDOC", "11");
//   // v.Text() == "CR"
//
// Text. Inside the PC every text is code page 437, the PC's character set:
// a Character value's bytes, the screen's cells, what Say writes, DOS's
// names. ToCp437() and ToUtf8() convert a program's UTF-8 text each way,
// with the one table the library uses at all of its edges; ScreenRowUtf8()
// reads the screen as UTF-8. Host paths (Options::root) are UTF-8 on every
// system.
//
// Parameters are taken as the application's run time hands them over: a
// routine reads a parameter of the wrong kind (a number for a code, a text
// for a row) as no text or 0 and gives its own answer for that, never an
// error; FNDOC(11) is "  ", as in the application.
//
// Errors. Everything the library throws derives from fnlib::Error and from
// one standard exception (std::invalid_argument or std::runtime_error), so
// `catch (const fnlib::Error&)`, `catch (const std::exception&)` and
// `catch (const std::invalid_argument&)` each work. Each class says what
// its error means and what state the Run is in after it.
//
// Threads. A Run is used by one thread at a time. Separate Runs on
// separate threads are independent and need no lock; only one host Run at
// a time can hold the terminal.
//
// Everything here is stable; the library's inner headers are not installed.
#if defined(_MSVC_LANG) ? _MSVC_LANG < 202002L : __cplusplus < 202002L
#error "fnlib needs C++20 or later (-std=c++20, /std:c++20)"
#else  // the whole header, so that the line above is the only error

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fnlib/export.h"  // FNLIB_API: what the shared library exports
#include "fnlib/version.h"

namespace fnlib {

// A release of fnlib, major.minor.patch.
struct VersionNumber {
  int major = 0;
  int minor = 0;
  int patch = 0;
  auto operator<=>(const VersionNumber&) const = default;
};

// The version of the library the program runs with; FNLIB_VERSION_MAJOR and
// the others give the one it was compiled against. VersionString() is the
// same as text, "1.1.0".
FNLIB_API VersionNumber Version();
FNLIB_API const char* VersionString();

// What every error of the library is, beside its one standard exception.
class FNLIB_API Error {
 public:
  virtual ~Error();
  virtual const char* what() const noexcept = 0;

 protected:
  Error() = default;
  Error(const Error&) = default;
  Error& operator=(const Error&) = default;
};

// The routine asked for does not exist (or the handle is false). Nothing
// was called; the Run is as it was.
class FNLIB_API UnknownRoutine : public std::invalid_argument, public Error {
 public:
  explicit UnknownRoutine(const std::string& name);
  ~UnknownRoutine() override;
  const char* what() const noexcept override { return std::invalid_argument::what(); }
};

// A key name that --keys does not take (see PushKeys). No key of that text
// was pushed; the Run is as it was.
class FNLIB_API UnknownKey : public std::invalid_argument, public Error {
 public:
  explicit UnknownKey(const std::string& name);
  ~UnknownKey() override;
  const char* what() const noexcept override { return std::invalid_argument::what(); }
};

// Options refused when a Run is made (a root that is not an existing
// directory). No Run was made.
class FNLIB_API BadOptions : public std::invalid_argument, public Error {
 public:
  explicit BadOptions(const std::string& why);
  ~BadOptions() override;
  const char* what() const noexcept override { return std::invalid_argument::what(); }
};

// ToCp437 was given a character that code page 437 does not have, or bytes
// that are not UTF-8. The message names the character ("\"Я\" (U+042F) has
// no code page 437 form"); nothing is ever made into a stand-in such as `?`.
class FNLIB_API NotCp437 : public std::invalid_argument, public Error {
 public:
  explicit NotCp437(const std::string& why);
  ~NotCp437() override;
  const char* what() const noexcept override { return std::invalid_argument::what(); }
};

// A routine waits for a key on the modelled PC and none is left. The
// routine stopped at that wait: what it did until then stays (the screen
// it drew, the viewer's colour, the video mode it set: GRAPHICS stopped so
// leaves mode 4, the picture on the screen) and the file it had open is
// closed. The Run stays usable: push keys and call again.
class FNLIB_API NoMoreKeys : public std::runtime_error, public Error {
 public:
  NoMoreKeys();
  ~NoMoreKeys() override;
  const char* what() const noexcept override { return std::runtime_error::what(); }
};

// A host Run's terminal cannot be used or went away (closed, hung up). The
// terminal was given back as it was found and the routine stopped where it
// was, as for NoMoreKeys; the next call that shows the screen tries the
// terminal again.
class FNLIB_API TerminalError : public std::runtime_error, public Error {
 public:
  explicit TerminalError(const std::string& why);
  ~TerminalError() override;
  const char* what() const noexcept override { return std::runtime_error::what(); }
};

// UTF-8 text as code page 437, all of it or none: throws NotCp437 for a
// character the code page lacks. A control character and the glyph the PC
// shows for it (U+0001 and U+263A ☺) are both code 1.
FNLIB_API std::string ToCp437(std::string_view utf8);
// Code page 437 text as UTF-8: codes below 80h are ASCII as they are
// (control characters included, so "\r\n" stays a line end), the others
// their characters, 82h "é". ToCp437 gives every such text back.
FNLIB_API std::string ToUtf8(std::string_view cp437);

// A value of the application's language. Character values hold bytes of
// code page 437 (see ToCp437).
class FNLIB_API Value {
 public:
  enum class Kind : uint8_t { Nil, Character, Integer, Floating, Logical };

  Value() = default;  // NIL
  static Value Character(std::string_view text);
  static Value Integer(int64_t number);
  static Value Floating(double number);
  static Value Logical(bool value);

  // The value a C++ literal stands for, as the short call form takes it:
  // a text is Character, a bool Logical, an integer Integer, a floating
  // number Floating; a Value is itself.
  static Value Of(const Value& v) { return v; }
  static Value Of(std::string_view text) { return Character(text); }
  static Value Of(const char* text) { return Character(text); }
  static Value Of(bool value) { return Logical(value); }
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  static Value Of(T number) {
    return Integer(static_cast<int64_t>(number));
  }
  template <std::floating_point T>
  static Value Of(T number) {
    return Floating(static_cast<double>(number));
  }

  Kind GetKind() const { return kind_; }
  bool IsNil() const { return kind_ == Kind::Nil; }
  const std::string& Text() const { return text_; }  // "" unless Character
  double Number() const;                             // 0 unless Integer or Floating
  bool Truth() const { return kind_ == Kind::Logical && logical_; }
  // As the application's language writes it: "CR", 5, -1, .T., NIL.
  std::string Literal() const;

  bool operator==(const Value&) const = default;

 private:
  friend struct ValueAccess;
  Kind kind_ = Kind::Nil;
  std::string text_;
  int64_t integer_ = 0;
  double floating_ = 0;
  bool logical_ = false;
};

// What Value::Of takes: the arguments of the short call form.
template <typename T>
concept Argument = requires(const T& t) { Value::Of(t); };

// A routine found once by name, so that repeated calls skip the lookup.
// A default handle (or one for an unknown name) is false.
class FNLIB_API Routine {
 public:
  Routine() = default;
  explicit operator bool() const { return entry_ != nullptr; }
  const char* Name() const;  // upper case; "" for a false handle

 private:
  friend class Run;
  explicit Routine(const void* entry) : entry_(entry) {}
  const void* entry_ = nullptr;
};

struct Options {
  // false: the modelled PC. true: this computer; its terminal shows the
  // screen and gives the keys when standard input and output are one.
  bool host = false;
  uint8_t mode = 3;              // the video mode the PC starts in
  std::string root = ".";        // the directory that is drive C:, UTF-8
  uint16_t dosVersion = 0x0005;  // major | minor << 8
  uint8_t station = 0;           // the network station number
};

// One program run: the PC and the state every routine keeps between calls
// (the window snapshot, the viewer's colour, the result areas). A new Run
// starts from scratch. Movable, not copyable; a moved-from Run may only be
// assigned to or destroyed.
class FNLIB_API Run {
 public:
  // Throws BadOptions when options.root is not an existing directory.
  explicit Run(const Options& options = {});
  ~Run();
  Run(Run&&) noexcept;
  Run& operator=(Run&&) noexcept;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The routine of that name, ignoring case; false when there is none.
  static Routine Find(std::string_view name);
  // The names of every routine, upper case, in the table's order.
  static std::vector<std::string> Routines();

  // Calls a routine with these parameters (numbered from 1) and gives its
  // result. Throws UnknownRoutine, NoMoreKeys and TerminalError as said
  // there.
  Value Call(Routine routine, std::span<const Value> args);
  Value Call(Routine routine, std::initializer_list<Value> args = {});
  Value Call(std::string_view name, std::span<const Value> args);
  Value Call(std::string_view name, std::initializer_list<Value> args = {});
  // The short form, with literals: run.Call("FNDOC", "11"),
  // run.Call("FNIL", 5, 17).
  template <Argument... Args>
    requires(sizeof...(Args) > 0)
  Value Call(std::string_view name, const Args&... args) {
    const Value values[] = {Value::Of(args)...};
    return Call(name, std::span<const Value>(values));
  }
  template <Argument... Args>
    requires(sizeof...(Args) > 0)
  Value Call(Routine routine, const Args&... args) {
    const Value values[] = {Value::Of(args)...};
    return Call(routine, std::span<const Value>(values));
  }

  // The text page of the current video mode, 80 x 25 cells, in code page
  // 437 with PC attribute bytes. Cells outside the page read as 0.
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  uint8_t CharAt(int row, int column) const;
  uint8_t AttrAt(int row, int column) const;
  std::string RowText(int row) const;  // the 80 characters of a row
  // A row as UTF-8, each cell the character the PC draws for its code (code
  // 1 is ☺, 0 a blank): "" for a row outside the page.
  std::string ScreenRowUtf8(int row) const;
  // Writes code page 437 text from (row, column) on, cut at the row's end,
  // and leaves the cursor after it, as the application's @ ... SAY does:
  // run.Say(0, 0, fnlib::ToCp437("╔═╗")).
  void Say(int row, int column, std::string_view text, uint8_t attribute = 0x07);
  uint8_t VideoMode() const;

  // Keys for the modelled PC, taken in order by routines that wait for
  // one. Extended keys (arrows, PgDn, F1...) have ASCII 0 and their scan
  // code; shift says that Shift was held.
  void PushKey(uint8_t ascii, uint8_t scan, bool shift = false);
  // Keys by the names fnrun's --keys takes, separated by blanks: a
  // printable character stands for itself; Esc, Enter, Tab, Space,
  // Backspace, Home, End, Up, Down, Left, Right, PgUp, PgDn, Ins, Del, F1
  // to F10, Ctrl-C, Grey-, Grey+, Pad5 (any case); S- before one for Shift
  // held: PushKeys("PgDn S-PgUp Esc"). Throws UnknownKey for a name that is
  // none, before any key of the text is pushed.
  void PushKeys(std::string_view names);

  // A host Run holds the terminal from the first routine that shows the
  // screen on. While it holds it the program's own output would land on
  // the PC's screen and be lost with it: Suspend() gives the terminal back
  // as it was found (the program's earlier output is there again) and
  // Resume() takes it again and shows the PC's screen; a routine called
  // while suspended takes it again itself. On a modelled Run both do
  // nothing. Suspended is the same as a scope:
  //   { fnlib::Run::Suspended pause(run); std::puts("saved"); }
  void Suspend();
  void Resume();
  class Suspended {
   public:
    explicit Suspended(Run& run) : run_(run) { run_.Suspend(); }
    ~Suspended() { run_.Resume(); }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

   private:
    Run& run_;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fnlib

#endif  // C++20
