#include "tools/fnrun/fnrun.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/cp437.h"
#include "platform/model_pc.h"
#include "program/program_run.h"
#include "tools/fnrun/keys.h"
#include "tools/fnrun/screen_pictures.h"
#include "tools/fnrun/statements.h"

namespace fn::fnrun {

namespace {

struct Options {
  ModelSettings settings;
  std::vector<Key> keys;
  std::string dump, attrs, tones, png, shots;
  std::vector<std::string> statements;
  bool help = false;
};

class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int WholeNumber(const std::string& opt, const std::string& v, int lo, int hi) {
  size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != v.size() || v.empty() || n < lo || n > hi)
    throw BadInput(opt + " takes a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + ", not '" + v + "'");
  return n;
}

// "3.30" gives 3 + 30 * 256; "5" and "5.0" give 5.
uint16_t DosVersionValue(const std::string& v) {
  const size_t dot = v.find('.');
  const std::string bad = "--dos-version takes X.YY (for instance 3.30), not '" + v + "'";
  try {
    const int major = WholeNumber("--dos-version", v.substr(0, dot), 0, 255);
    const int minor = dot == std::string::npos ? 0 : WholeNumber("--dos-version", v.substr(dot + 1), 0, 99);
    return static_cast<uint16_t>(major | minor << 8);
  } catch (const BadInput&) {
    throw BadInput(bad);
  }
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Options that take a value, and what they do with it.
  const std::map<std::string, std::function<void(const std::string&)>> valued = {
      {"--keys", [&](const std::string& v) {
         std::string e;
         auto k = ParseKeys(v, &e);
         if (!k) throw BadInput(e);
         o.keys.insert(o.keys.end(), k->begin(), k->end());
       }},
      {"--mode", [&](const std::string& v) {
         const int m = WholeNumber("--mode", v, 0, 7);
         o.settings.mode = static_cast<uint8_t>(m);
       }},
      {"--root", [&](const std::string& v) { o.settings.root = v; }},
      {"--dos-version", [&](const std::string& v) { o.settings.dosVersion = DosVersionValue(v); }},
      {"--station", [&](const std::string& v) {
         o.settings.station = static_cast<uint8_t>(WholeNumber("--station", v, 0, 255));
       }},
      {"--cpu", [&](const std::string& v) {
         o.settings.cpu = static_cast<CpuClass>(WholeNumber("--cpu", v, 0, 3));
       }},
      {"--dump", [&](const std::string& v) { o.dump = v; }},
      {"--attrs", [&](const std::string& v) { o.attrs = v; }},
      {"--tones", [&](const std::string& v) { o.tones = v; }},
      {"--png", [&](const std::string& v) { o.png = v; }},
      {"--shots", [&](const std::string& v) { o.shots = v; }},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      o.statements.push_back(a);
      continue;
    }
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    if (a == "--no-mouse") {
      o.settings.mouseAnswer = 0x0021;
      continue;
    }
    const size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    auto it = valued.find(name);
    if (it == valued.end()) throw BadInput("unknown option " + name + " (see fnrun --help)");
    std::string value;
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw BadInput(name + " needs a value");
    }
    it->second(value);
  }
  return o;
}

// The text page of the current mode, a row a line.
std::string DumpText(ModelPc& pc) {
  std::string s;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < pc.Columns(); ++c) s += Cp437ToUtf8(pc.CharAt(r, c));
    s += '\n';
  }
  return s;
}

std::string DumpAttrs(ModelPc& pc) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < pc.Columns(); ++c) {
      const uint8_t a = pc.AttrAt(r, c);
      s += hex[a >> 4];
      s += hex[a & 15];
    }
    s += '\n';
  }
  return s;
}

std::string DumpTones(const ModelPc& pc) {
  std::ostringstream s;
  for (const Tone& t : pc.Tones())
    s << "counter=" << t.counter << " hz=" << std::lround(t.Hz()) << " iterations=" << t.iterations
      << '\n';
  return s.str();
}

bool WriteOutput(const std::string& target, const std::string& text, std::ostream& out,
                 std::ostream& err) {
  if (target.empty()) return true;
  if (target == "-") {
    out << text;
    return true;
  }
  std::ofstream f(target, std::ios::binary);
  f << text;
  if (!f) {
    err << "fnrun: cannot write " << target << '\n';
    return false;
  }
  return true;
}

}  // namespace

std::string Usage() {
  return "usage: fnrun [OPTIONS] STATEMENT...\n"
         "\n"
         "Runs the statements in order on one program run of the modelled PC and\n"
         "prints each routine's result on a line of its own.\n"
         "\n"
         "Statements:\n"
         "  NAME(ARGS)              call a routine by name; ARGS are literals,\n"
         "                          comma separated: \"text\", 'text', 12, -3, 4.5,\n"
         "                          .T., .F., NIL\n"
         "  @ ROW, COL SAY \"TEXT\"   write TEXT on the screen in attribute 07h\n"
         "\n"
         "Options:\n"
         "  --keys \"K1 K2 ...\"      the keys typed, in order\n"
         "  --mode N                the video mode to start in (default 3)\n"
         "  --root DIR              the directory that stands for drive C: (default .)\n"
         "  --dos-version X.YY      the DOS version (default 5.0)\n"
         "  --station N             the network station number (default 0)\n"
         "  --cpu 0|1|2|3           the processor class (default 3, an 80386 or later)\n"
         "  --no-mouse              no mouse driver answers\n"
         "  --dump FILE|-           after the statements: the text page, a row a line\n"
         "  --attrs FILE|-          after the statements: the attribute bytes in hex\n"
         "  --tones FILE|-          after the statements: the tones sounded\n"
         "  --png FILE              after the statements: a picture of the display\n"
         "  --shots DIR             a numbered picture each time a routine waits for a key\n"
         "  --help                  this text\n"
         "\n"
         "Key names:\n" +
         KeyNamesHelp() +
         "\n"
         "Examples:\n"
         "  fnrun 'FNDOC(\"11\")' 'FNRDOC(\"CR\")'\n"
         "  fnrun '@ 5,0 SAY \"Amount:  1,234.50\"' 'FNIL(5,17)'\n"
         "  fnrun --keys \"PgDn Esc\" --dump - 'FNVIEW(\"REPORT.TXT\")'\n"
         "\n"
         "Exit status: 0 done, 1 an output could not be written, 2 bad input,\n"
         "3 a routine waited for a key and none was left.\n";
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  std::vector<Statement> statements;
  try {
    o = ParseOptions(args);
    if (o.help) {
      out << Usage();
      return kOk;
    }
    if (o.statements.empty()) throw BadInput("no statement given (see fnrun --help)");
    for (const std::string& s : o.statements) {
      std::string e;
      auto st = ParseStatement(s, ProgramRun::Table(), &e);
      if (!st) throw BadInput(e);
      statements.push_back(std::move(*st));
    }
  } catch (const BadInput& e) {
    err << "fnrun: " << e.what() << '\n';
    return kBadInput;
  }

  ModelPc pc(o.settings);
  for (const Key& k : o.keys) pc.PushKey(k);
  std::optional<ShotTaker> shots;
  if (!o.shots.empty()) {
    shots.emplace(pc, o.shots);
    pc.onKeyWait = [&] { shots->Take(); };
  }
  ProgramRun run(pc);
  try {
    for (const Statement& s : statements) {
      if (const auto* call = std::get_if<CallStatement>(&s)) {
        out << ToLiteral(run.Call(*call->routine, call->args)) << '\n';
      } else {
        const auto& say = std::get<SayStatement>(s);
        pc.Say(say.row, say.column, say.text);
      }
    }
  } catch (const NoMoreKeys&) {
    out.flush();
    err << "fnrun: a routine waits for a key and no key is left (give more with --keys)\n";
    return kNoMoreKeys;
  }
  bool ok = WriteOutput(o.dump, DumpText(pc), out, err);
  ok = WriteOutput(o.attrs, DumpAttrs(pc), out, err) && ok;
  ok = WriteOutput(o.tones, DumpTones(pc), out, err) && ok;
  std::string e;
  if (!o.png.empty() && !WriteScreenPng(pc, o.png, &e)) {
    err << "fnrun: " << e << '\n';
    ok = false;
  }
  if (shots && !shots->Error().empty()) {
    err << "fnrun: " << shots->Error() << '\n';
    ok = false;
  }
  return ok ? kOk : kFailed;
}

}  // namespace fn::fnrun
