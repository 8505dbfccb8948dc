// SPDX-License-Identifier: MIT
#pragma once
// fnlib: the native routines of the bookkeeping application, called by name
// from C++ on a modelled PC (deterministic, in memory) or on this computer
// (its terminal, file system and sound device).
//
//   fnlib::Run run;                                        // a modelled PC
//   fnlib::Value v = run.Call("FNDOC", {fnlib::Value::Character("11")});
//   // v.Text() == "CR"
//
// Everything here is stable; the library's inner headers are not installed.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fnlib/version.h"

// What the shared library exports: the classes below and nothing else.
#if defined(_WIN32) && defined(fnlib_EXPORTS)
#define FNLIB_API __declspec(dllexport)
#elif defined(_WIN32)
#define FNLIB_API __declspec(dllimport)
#else
#define FNLIB_API __attribute__((visibility("default")))
#endif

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
// same as text, "1.0.0".
FNLIB_API VersionNumber Version();
FNLIB_API const char* VersionString();

// A value of the application's language. Character values hold bytes of
// code page 437, the PC's character set.
class FNLIB_API Value {
 public:
  enum class Kind : uint8_t { Nil, Character, Integer, Floating, Logical };

  Value() = default;  // NIL
  static Value Character(std::string_view text);
  static Value Integer(int64_t number);
  static Value Floating(double number);
  static Value Logical(bool value);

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

// The routine asked for does not exist.
class FNLIB_API UnknownRoutine : public std::invalid_argument {
 public:
  explicit UnknownRoutine(const std::string& name)
      : std::invalid_argument("unknown routine " + name) {}
};

// A routine waits for a key on the modelled PC and none is left.
class FNLIB_API NoMoreKeys : public std::runtime_error {
 public:
  NoMoreKeys() : std::runtime_error("a routine waits for a key and no key is left") {}
};

struct Options {
  // false: the modelled PC. true: this computer; its terminal shows the
  // screen and gives the keys when standard input and output are one.
  bool host = false;
  uint8_t mode = 3;              // the video mode the PC starts in
  std::string root = ".";        // the directory that is drive C:
  uint16_t dosVersion = 0x0005;  // major | minor << 8
  uint8_t station = 0;           // the network station number
};

// One program run: the PC and the state every routine keeps between calls
// (the window snapshot, the viewer's colour, the result areas). A new Run
// starts from scratch. Not thread-safe; one thread at a time.
class FNLIB_API Run {
 public:
  explicit Run(const Options& options = {});
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The routine of that name, ignoring case; false when there is none.
  static Routine Find(std::string_view name);

  // Calls a routine with these parameters (numbered from 1) and gives its
  // result. Throws UnknownRoutine for a false handle or an unknown name,
  // NoMoreKeys as described there, and std::runtime_error when the host's
  // terminal cannot be used.
  Value Call(Routine routine, std::span<const Value> args);
  Value Call(Routine routine, std::initializer_list<Value> args = {});
  Value Call(std::string_view name, std::span<const Value> args);
  Value Call(std::string_view name, std::initializer_list<Value> args = {});

  // The text page of the current video mode, 80 x 25 cells, in code page
  // 437 with PC attribute bytes. Cells outside the page read as 0.
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  uint8_t CharAt(int row, int column) const;
  uint8_t AttrAt(int row, int column) const;
  std::string RowText(int row) const;  // the 80 characters of a row
  // Writes text from (row, column) on, cut at the row's end, and leaves the
  // cursor after it, as the application's @ ... SAY does.
  void Say(int row, int column, std::string_view text, uint8_t attribute = 0x07);
  uint8_t VideoMode() const;

  // Keys for the modelled PC, taken in order by routines that wait for
  // one. Extended keys (arrows, PgDn, F1...) have ASCII 0 and their scan
  // code; shift says that Shift was held.
  void PushKey(uint8_t ascii, uint8_t scan, bool shift = false);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fnlib
