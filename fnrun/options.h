// SPDX-License-Identifier: MIT
#pragma once
// fnrun's command line: options from one table, which also gives --help its
// lines, and the words that are left (a command and its argument, or the
// statements).
#include <string>
#include <vector>

#include "host/host_pc.h"
#include "platform/error.h"

namespace fn::fnrun {

// The command line or the statements are wrong (exit status 2).
// Each keeps its whole message, which what() would end at a NUL the input
// brought: Text() is what fnrun reports.
class BadInput : public Error {
 public:
  explicit BadInput(const std::string& text) : Error(text), text_(text) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The input was sound but fnrun could not do what it asked (exit status 1).
class Failed : public Error {
 public:
  explicit Failed(const std::string& text) : Error(text), text_(text) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

struct Options {
  host::HostSettings host;
  std::vector<Key> keys;
  // Outputs written after the statements; "-" is standard output.
  std::string dump, attrs, tones, wav;
  std::string png;     // a picture of the display after the statements
  std::string script;  // a statement file, in place of statements on the command line
  std::string trace;   // every DOS request and port write, a line each; "-" with the results
  struct Failure {
    DosService service;
    uint32_t nth;  // 0: every call
  };
  std::vector<Failure> failures;  // --fail SERVICE[@N]
  std::string shots;              // a directory for a picture at every wait for a key
  bool headless = false;          // given, or implied by a scripted option
  bool help = false;
  bool version = false;
  std::vector<std::string> words;  // everything that is not an option
};

struct OptionSpec {
  const char* name;   // "--keys"
  const char* value;  // how --help names its value; null for a flag
  const char* help;
  bool scripted;  // a run with this option is headless
  void (*apply)(Options& o, const std::string& value);
};

const std::vector<OptionSpec>& OptionTable();

// Throws BadInput with one line saying what is wrong.
Options ParseOptions(const std::vector<std::string>& args);

// "3.30" gives 3 + 30 * 256; "5" and "5.0" give 5.
uint16_t DosVersionValue(const std::string& v);

}  // namespace fn::fnrun
