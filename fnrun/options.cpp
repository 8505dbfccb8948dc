// SPDX-License-Identifier: MIT
#include "fnrun/options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "fnrun/keys.h"
#include "fnrun/host_files.h"
#include "fnrun/suggest.h"

namespace fn::fnrun {

namespace {

// Both limits are allowed values. stoi skips leading white space and takes a sign, and reports in
// `used` how far it read, so "12x" is refused because only 2 of its 3 characters were used.
int WholeNumber(const std::string& opt, const std::string& v, int lo, int hi) {
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(v, &used);
  } catch (const std::exception&) {
    // Covers text that is no number as well as one too large for an int. Zero differs from the
    // size of any text but an empty one, which is why v.empty() is tested too.
    used = 0;
  }
  if (used != v.size() || v.empty() || n < lo || n > hi)
    throw BadInput(opt + " takes a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + ", not '" + v + "'");
  return n;
}

// X=DIR: a drive letter and an existing directory.
void AddDrive(Options& o, const std::string& v) {
  const std::string bad =
      "--drive takes X=DIR, a drive letter and an existing directory, not '" + v + "'";
  // The size is tested first, so v[0] and v[1] exist and at least one character is left for the
  // directory.
  if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0])))
    throw BadInput(bad);
  std::error_code ec;
  // Made absolute so that the drive does not depend on the current directory later on.
  const std::filesystem::path dir = std::filesystem::absolute(HostPath(v.substr(2)), ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) throw BadInput(bad);
  // The letter is folded to upper case, so d=DIR and D=DIR name the same drive and the later one
  // wins. ParseOptions relies on this when it looks for 'C'.
  o.host.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])))] = dir;
}

// The path is stored as given, relative or not; ParseOptions makes it absolute only when it has to
// enter it as drive C.
void SetRoot(Options& o, const std::string& v) {
  std::error_code ec;
  if (v.empty() || !std::filesystem::is_directory(HostPath(v), ec))
    throw BadInput("--root takes an existing directory, not '" + v + "'");
  o.host.model.root = HostPath(v);
}

// The DOS services --fail names, as the fault-injection table names them.
struct ServiceName {
  const char* name;
  DosService service;
};
// clang-format off
constexpr ServiceName kServiceNames[] = {
    {"open", DosService::Open},       {"read", DosService::Read},         {"seek", DosService::Seek},
    {"close", DosService::Close},     {"mkdir", DosService::MakeDir},     {"rmdir", DosService::RemoveDir},
    {"chdir", DosService::ChangeDir}, {"handles", DosService::Handles},
};
// clang-format on

void AddFailure(Options& o, const std::string& v) {
  // "read@3" splits into "read" and 3. Without an @, `at` is npos and substr keeps the whole text
  // as the name.
  const size_t at = v.find('@');
  const std::string name = v.substr(0, at);
  for (const ServiceName& s : kServiceNames) {
    if (name != s.name) continue;
    // 0 stands for every call, so a count given by the user starts at 1; "read@0" and "read@" are
    // both refused by WholeNumber.
    const uint32_t nth = at == std::string::npos
                             ? 0
                             : static_cast<uint32_t>(WholeNumber("--fail " + name + "@",
                                                                 v.substr(at + 1), 1, 1000000000));
    o.failures.push_back({s.service, nth});
    return;
  }
  throw BadInput(
      "--fail takes open, read, seek, close, mkdir, rmdir, chdir or handles, with @N for the Nth "
      "call, not '" +
      v + "'");
}

// ParseOptions finds an option here by its exact name and calls its function with the value, which
// is empty for a flag. The functions capture nothing, as they must to convert to the plain pointer
// in OptionSpec. The one for --headless has nothing to do, because its scripted column already
// sets headless. Each name must begin with two dashes, which UnknownOption skips by count.
const std::vector<OptionSpec> kOptions = {
    {"--keys", "\"K1 K2 ...\"", "the keys typed, in order", true,
     [](Options& o, const std::string& v) {
       std::string e;
       auto k = ParseKeys(v, &e);
       if (!k) throw BadInput(e);
       // Appended, not assigned, so several --keys options add up in the order given.
       o.keys.insert(o.keys.end(), k->begin(), k->end());
     }},
    {"--mode", "N", "the video mode to start in (default 3)", false,
     [](Options& o, const std::string& v) {
       // The range is checked on the int before it is narrowed to a byte; the other way round, 256
       // would pass as 0.
       o.host.model.mode = static_cast<uint8_t>(WholeNumber("--mode", v, 0, 7));
     }},
    {"--root", "DIR", "the directory that stands for drive C: (default .)", false, SetRoot},
    {"--drive", "X=DIR", "drive X: stands for DIR (repeatable; C: as --root)", false, AddDrive},
    {"--dos-version", "X.YY", "the DOS version (default 5.0)", false,
     [](Options& o, const std::string& v) { o.host.model.dosVersion = DosVersionValue(v); }},
    {"--station", "N", "the network station number (default 0)", false,
     [](Options& o, const std::string& v) {
       o.host.model.station = static_cast<uint8_t>(WholeNumber("--station", v, 0, 255));
     }},
    {"--cpu", "0|1|2|3", "the processor class (default: the real one, else 3)", false,
     [](Options& o, const std::string& v) {
       // Model and host settings each hold a processor class, and both must be set for the two to
       // agree.
       const auto c = static_cast<CpuClass>(WholeNumber("--cpu", v, 0, 3));
       o.host.model.cpu = c;
       o.host.cpu = c;
     }},
    {"--no-mouse", nullptr, "no mouse driver answers", false,
     [](Options& o, const std::string&) {
       o.host.model.mouseAnswer = kMouseReset;
       o.host.noMouse = true;
     }},
    {"--speed", "N", "iterations a second (default 2272727: a 25 MHz 80386)", false,
     [](Options& o, const std::string& v) {
       o.host.iterationsPerSecond = WholeNumber("--speed", v, 1000, 1000000000);
     }},
    {"--quiet", nullptr, "no sound and no bell", false,
     [](Options& o, const std::string&) { o.host.quiet = true; }},
    {"--wav", "FILE|-", "after the statements: every tone, as a WAV file", false,
     [](Options& o, const std::string& v) { o.wav = v; }},
    {"--headless", nullptr, "never take over the terminal: run on the modelled PC", true,
     [](Options&, const std::string&) {}},
    {"--dump", "FILE|-", "after the statements: the text page, a row a line", true,
     [](Options& o, const std::string& v) { o.dump = v; }},
    {"--attrs", "FILE|-", "after the statements: the attribute bytes in hex", true,
     [](Options& o, const std::string& v) { o.attrs = v; }},
    {"--tones", "FILE|-", "after the statements: the tones sounded", true,
     [](Options& o, const std::string& v) { o.tones = v; }},
    {"--png", "FILE", "after the statements: a picture of the display", false,
     [](Options& o, const std::string& v) { o.png = v; }},
    {"--shots", "DIR", "a numbered picture each time a routine waits for a key", false,
     [](Options& o, const std::string& v) {
       // With an error code, is_directory answers false on a host error instead of throwing, so
       // the user gets the message below.
       std::error_code ec;
       if (v.empty() || !std::filesystem::is_directory(v, ec))
         throw BadInput("--shots takes an existing directory, not '" + v + "'");
       o.shots = v;
     }},
    {"--trace", "FILE|-", "each DOS request with its answer, each port write", false,
     [](Options& o, const std::string& v) { o.trace = v; }},
    {"--fail", "SERVICE[@N]", "a DOS service fails, or only its Nth call (repeatable)", false,
     AddFailure},
    {"--script", "FILE|-", "the statements of FILE, a line each (KEYS, DUMP too)", true,
     [](Options& o, const std::string& v) { o.script = v; }},
    {"--help", nullptr, "this text (also -h)", false,
     [](Options& o, const std::string&) { o.help = true; }},
    {"--version", nullptr, "the version of fnrun and fnlib", false,
     [](Options& o, const std::string&) { o.version = true; }},
};

}  // namespace

const std::vector<OptionSpec>& OptionTable() { return kOptions; }

uint16_t DosVersionValue(const std::string& v) {
  const size_t dot = v.find('.');
  const std::string bad = "--dos-version takes X.YY (for instance 3.30), not '" + v + "'";
  // WholeNumber's complaint would speak of a whole number from 0 to 255 or 99; the catch below
  // replaces it with the one that shows the X.YY form.
  try {
    const int major = WholeNumber("--dos-version", v.substr(0, dot), 0, 255);
    // As DOS writes versions: 3.3 is 3.30, 3.03 is 3.03.
    const std::string digits = dot == std::string::npos ? "0" : v.substr(dot + 1);
    // Checked on the text, since the number alone would hide it: "3.005" would otherwise pass as
    // minor 5.
    if (digits.size() > 2) throw BadInput(bad);
    int minor = WholeNumber("--dos-version", digits, 0, 99);
    // A single digit counts tenths: "3.3" gives 30, while "3.03" has two digits and stays 3.
    if (digits.size() == 1) minor *= 10;
    // Major in the low byte, minor in the high one: 3.30 gives 3 + 30 * 256 = 7683.
    return static_cast<uint16_t>(major | minor << 8);
  } catch (const BadInput&) {
    throw BadInput(bad);
  }
}

namespace {

// Every word that starts with a dash is an option, but "-" alone, which
// names standard input; a statement never starts with one.
bool LooksLikeOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

// Compared without their dashes, which every option shares.
std::string UnknownOption(const std::string& name) {
  std::vector<std::string_view> names;
  for (const OptionSpec& s : kOptions) names.emplace_back(s.name + 2);
  // A name of dashes only, such as "---", gives npos here; the min below turns that into an empty
  // name, where substr would throw on npos.
  const size_t dashes = name.find_first_not_of('-');
  std::string near;
  for (const std::string& n : NearestNames(name.substr(std::min(dashes, name.size())), names))
    near += (near.empty() ? "" : " or ") + ("--" + n);
  return "unknown option " + name + (near.empty() ? "" : " (did you mean " + near + "?)") +
         " (see fnrun --help)";
}

}  // namespace

// Options are applied from left to right as they are met, so where two set the same field the
// later one wins, and the first wrong one ends the parsing with BadInput. Words that are not
// options keep their order and may stand between options.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested first, so after "--" even a word such as "--help" is kept as a plain word.
    if (optionsEnded || !LooksLikeOption(a)) {
      o.words.push_back(a);
      continue;
    }
    if (a == "-h") {
      o.help = true;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Only a word with two dashes is split, and at its first '=': "--drive=D=/x" gives the name
    // "--drive" and the value "D=/x".
    const size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const OptionSpec* option = nullptr;
    for (const OptionSpec& s : kOptions)
      if (name == s.name) option = &s;
    if (option == nullptr) throw BadInput(UnknownOption(name));
    std::string value;
    if (option->value == nullptr) {
      // Tested by the '=' and not by the value, so "--quiet=" is refused too.
      if (eq != std::string::npos) throw BadInput(name + " takes no value");
    } else if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, which lets "-" through as a file name;
      // advancing i keeps the loop from reading it again as an option or a word.
      value = args[++i];
    } else {
      throw BadInput(name + " needs a value");
    }
    option->apply(o, value);
    if (option->scripted) o.headless = true;
  }
  // With other drives, C: is still --root's directory unless given.
  if (!o.host.drives.empty() && o.host.drives.count('C') == 0)
    o.host.drives['C'] = std::filesystem::absolute(o.host.model.root);
  return o;
}

}  // namespace fn::fnrun
