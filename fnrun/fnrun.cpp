// SPDX-License-Identifier: MIT
#include "fnrun/fnrun.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "fnlib/version.h"
#include "host/audio.h"
#include "host/wav.h"
#include "platform/cp437.h"
#include "program/program_run.h"
#include "render/render.h"
#include "fnrun/commands.h"
#include "fnrun/console_input.h"
#include "fnrun/keys.h"
#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/outputs.h"
#include "fnrun/routine_help.h"
#include "fnrun/screen_pictures.h"
#include "fnrun/script_file.h"
#include "fnrun/session.h"
#include "fnrun/statements.h"
#include "fnrun/suggest.h"

namespace fn::fnrun {

namespace {

// The text page of the current mode, a row a line.
std::string DumpText(ModelPc& pc) {
  std::string s;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < pc.Columns(); ++c) s += Cp437ToUtf8(pc.CharAt(r, c));
    s += '\n';
  }
  return s;
}

std::string DumpAttrs(ModelPc& pc) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < pc.Columns(); ++c) {
      const uint8_t a = pc.AttrAt(r, c);
      s += hex[a >> 4];
      s += hex[a & 15];
    }
    s += '\n';
  }
  return s;
}

std::string ToneLine(const Tone& t) {
  std::ostringstream s;
  s << "counter=" << t.counter << " hz=" << std::lround(t.Hz()) << " iterations=" << t.iterations
    << '\n';
  return s.str();
}

// What the run writes as it goes, for the outputs that follow it: tone lines
// and WAV samples go to temporary files as they are made, so a long run
// holds no more of them than a short one, and "-" still prints them after
// the results.
struct Recordings {
  host::TempSpool tones;
  host::WavRecorder wav;
};

// The outputs after the statements, in this order: where each goes, and
// what writes it (false when something could not be written).
struct Output {
  const std::string Options::*target;
  std::function<bool(host::HostPc&, Recordings&, std::ostream&)> write;
};

const std::vector<Output>& Outputs() {
  static const std::vector<Output> outputs = {
      {&Options::dump,
       [](host::HostPc& pc, Recordings&, std::ostream& o) { return !!(o << DumpText(pc)); }},
      {&Options::attrs,
       [](host::HostPc& pc, Recordings&, std::ostream& o) { return !!(o << DumpAttrs(pc)); }},
      {&Options::tones,
       [](host::HostPc&, Recordings& r, std::ostream& o) { return r.tones.CopyTo(o); }},
      {&Options::wav,
       [](host::HostPc&, Recordings& r, std::ostream& o) { return r.wav.WriteTo(o); }},
  };
  return outputs;
}

// Writes one output and checks it once it is closed, so that a write that
// fails when the data reaches the disk (a full disk, /dev/full) is reported.
bool WriteOutput(const std::string& target, const std::function<bool(std::ostream&)>& write,
                 std::ostream& out, std::ostream& err) {
  if (target.empty()) return true;
  if (target == "-") {
    const bool ok = write(out) && out.flush().good();
    if (!ok) Report(err, "cannot write standard output");
    return ok;
  }
  OutputFile f(target);
  const bool ok = f.IsOpen() && write(f.Stream()) && f.Close();
  if (!ok) Report(err, f.Error().empty() ? "cannot write " + target : f.Error());
  return ok;
}

std::string OptionHelp() {
  std::string s;
  for (const OptionSpec& o : OptionTable()) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    left.resize(std::max<size_t>(26, left.size() + 1), ' ');
    s += left + o.help + '\n';
  }
  return s;
}

// DUMP: each row as a character result prints.
std::string PageLiterals(ModelPc& pc) {
  std::string s;
  for (int r = 0; r < kTextRows; ++r) {
    std::string row;
    for (int c = 0; c < pc.Columns(); ++c) row += static_cast<char>(pc.CharAt(r, c));
    s += ToLiteral(Value::Character(row)) + '\n';
  }
  return s;
}

void RunStatement(const Statement& st, Session& s) {
  if (const auto* call = std::get_if<CallStatement>(&st)) {
    s.Print(ToLiteral(s.run.Call(*call->routine, call->args)) + '\n');
  } else if (const auto* say = std::get_if<SayStatement>(&st)) {
    s.pc.Say(say->row, say->column, say->text, say->attribute);
  } else if (const auto* keys = std::get_if<KeysStatement>(&st)) {
    for (const Key& k : keys->keys) s.pc.PushKey(k);
  } else {
    s.Print(std::get<PageStatement>(st).attributes ? DumpAttrs(s.pc) : PageLiterals(s.pc));
  }
  s.pc.StatementEnded();
}

// A word that is neither a statement nor a command: the nearest commands
// and routines, and the parentheses a call needs.
std::string NotAStatement(const std::string& word, const std::string& error) {
  bool name = !word.empty();
  for (char c : word) name = name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!name) return error;
  std::string upper = word;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ProgramRun::Table().Find(upper) != nullptr)
    return "unknown command " + word + " (a routine is called with parentheses: " + upper + "())";
  std::vector<std::string_view> names = CommandNames();
  for (const Routine* r : ProgramRun::Table().All()) names.emplace_back(r->name);
  return "unknown command " + word + DidYouMean(word, names) + " (see fnrun --help)";
}

void NoteKinds(const Statement& st, std::ostream& err) {
  if (const auto* call = std::get_if<CallStatement>(&st))
    if (const std::string note = KindNote(*call); !note.empty()) Report(err, note);
}

}  // namespace

// fnrun's version, the routines' (fnlib's, built in), and what this build
// plays sound and writes pictures with.
std::string VersionText() {
  return std::string("fnrun ") + FNLIB_VERSION_STRING + "\n" + "fnlib " + FNLIB_VERSION_STRING +
         " (built in)\n" + "sound: " + host::SoundBuiltIn() + "\n" + "pictures: PNG, " +
         PngBuiltIn() + "\n";
}

std::string Usage() {
  return "usage: fnrun [OPTIONS] STATEMENT...\n"
         "       fnrun [OPTIONS] view FILE|- | picture | codes | routines\n"
         "       fnrun [OPTIONS]            (a demo)\n"
         "\n"
         "Runs the statements in order on one program run and prints each routine's\n"
         "result on a line of its own. On a terminal fnrun shows the PC's screen\n"
         "there once a statement draws on it or waits for a key; otherwise, and\n"
         "with any of --keys, --dump, --attrs, --tones, --script or --headless, it\n"
         "runs headless on the modelled PC (and says so on standard error when\n"
         "only the missing terminal made it, once a routine waits for a key).\n"
         "\n"
         "Statements:\n"
         "  NAME(ARGS)              call a routine by name; ARGS are literals,\n"
         "                          comma separated: \"text\", 'text', 12, -3, 4.5,\n"
         "                          .T., .F., NIL\n"
         "  @ ROW, COL SAY \"TEXT\"   write TEXT on the screen in attribute 07h\n"
         "\n"
         "Commands:\n"
         "  view FILE|-             the viewer on FILE (- standard input), with a\n"
         "                          title and its keys\n"
         "  picture                 the start-up picture, until a key\n"
         "  codes                   the document codes and the answers of FNDOC,\n"
         "                          FNRDOC, FNREV and FNLDDOC\n"
         "  routines                the routines, with their parameters and answers\n"
         "  (nothing)               a demo: the picture, a sliding window, the\n"
         "                          sample report in the viewer; headless without\n"
         "                          --keys it runs through by itself and prints\n"
         "                          the viewer's first page\n"
         "\n"
         "Routines:\n" +
         RoutineList() +
         "\n"
         "Options:\n" +
         OptionHelp() +
         "\n"
         "Key names (for --keys):\n" +
         KeyNamesHelp() +
         "\n"
         "Examples (from the source tree, whose samples/ holds a report):\n"
         "  fnrun view samples/report.txt\n"
         "  fnrun 'FNDOC(\"11\")' 'FNRDOC(\"CR\")'\n"
         "  fnrun FNDOC('11') \"@ 5,0 SAY 'Total'\"   (in cmd: text in single quotes)\n"
         "  fnrun '@ 5,0 SAY \"Amount:  1,234.50\"' 'FNIL(5,17)'\n"
         "  fnrun --drive D=samples 'FNCHDIR(\"D:\\\")'\n"
         "  fnrun --root samples --keys \"PgDn Esc\" --dump - 'FNVIEW(\"REPORT.TXT\")'\n"
         "  fnrun --headless --wav beep.wav --keys Esc view samples/report.txt\n"
         "\n"
         "Exit status:\n" +
         ExitStatusHelp();
}

namespace {

// The demo run headless with no keys given types its own: any key for the
// picture, then Esc in the viewer, whose first page it prints.
void RunsThroughByItself(host::HostPc& pc, Session& session, int& waits) {
  pc.PushKey(*ParseKey("Enter"));
  pc.PushKey(*ParseKey("Esc"));
  pc.onKeyWait = [&pc, &session, &waits] {
    if (++waits == 2) session.Print(DumpText(pc));
  };
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        host::Console* terminal, const std::string& whyHeadless) {
  Options o;
  std::optional<Command> command;
  std::optional<ScriptFile> script;
  std::vector<Statement> statements;
  try {
    o = ParseOptions(args);
    if (o.help) {
      out << Usage();
      return kOk;
    }
    if (o.version) {
      out << VersionText();
      return kOk;
    }
    if (!o.script.empty()) {
      if (!o.words.empty()) throw BadInput("give statements or --script, not both");
      script.emplace(o.script);
      // The whole file is checked before anything runs.
      script->ForEach(ProgramRun::Table(), [&err](Statement& st) { NoteKinds(st, err); });
    }
    command = script ? std::nullopt : PlanCommand(o);
    if (!command && !script) {
      for (const std::string& w : o.words) {
        std::string e;
        auto st = ParseStatement(w, ProgramRun::Table(), &e);
        if (!st) throw BadInput(NotAStatement(w, e));
        statements.push_back(std::move(*st));
      }
      // Said before anything runs, so that no note lands on the PC's screen.
      for (const Statement& st : statements) NoteKinds(st, err);
    }
  } catch (const BadInput& e) {
    Report(err, e.Text());
    return kBadInput;
  } catch (const NotBuiltIn& e) {
    Report(err, e.what());
    return kFailed;
  } catch (const Failed& e) {
    Report(err, e.Text());
    return kFailed;
  }

  // Standard input read for the viewer leaves the keys to the terminal on
  // standard output, as a pager's do: ls -l | fnrun view -.
  std::string why = whyHeadless;
  if (command && command->kind == CommandKind::View && command->folder && !o.headless &&
      terminal != nullptr && why == kStdinNotATerminal && KeysFromTheTerminal())
    why.clear();
  std::optional<GuardedConsole> guarded;
  if (!o.headless && terminal != nullptr && why.empty()) guarded.emplace(*terminal);
  o.host.console = guarded ? &*guarded : nullptr;
  host::HostPc pc(o.host);
  for (const Key& k : o.keys) pc.PushKey(k);
  ProgramRun run(pc);
  Session session{pc, run, out, {}};
  int demoWaits = 0;
  if (command && command->kind == CommandKind::Demo && !guarded && o.keys.empty())
    RunsThroughByItself(pc, session, demoWaits);
  // Said once, when the missing terminal first matters: at the first wait
  // for a key.
  bool noted = false;
  auto noteHeadless = [&] {
    if (noted || guarded || o.headless || why.empty()) return;
    noted = true;
    Report(err, "running headless: " + why);
  };
  std::optional<ShotTaker> shots;
  if (!o.shots.empty()) shots.emplace(pc, o.shots);
  {
    auto before = pc.onKeyWait;
    pc.onKeyWait = [&, before] {
      noteHeadless();
      if (before) before();
      if (shots) shots->Take();
    };
  }
  Recordings rec;
  if (!o.tones.empty())
    pc.onToneEnd = [&](const Tone& t) {
      const std::string line = ToneLine(t);
      rec.tones.Write(line.data(), line.size());
    };
  if (!o.wav.empty()) pc.Track().onSpan = [&](const host::ToneSpan& span) { rec.wav.Add(span); };
  for (const Options::Failure& f : o.failures) pc.FailService(f.service, f.nth);
  std::optional<OutputFile> traceFile;
  if (!o.trace.empty()) {
    if (o.trace == "-") {
      pc.trace = [&session](const std::string& line) { session.Print(line + '\n'); };
    } else {
      traceFile.emplace(o.trace);
      if (!traceFile->IsOpen()) {
        Report(err, traceFile->Error());
        return kFailed;
      }
      pc.trace = [&traceFile](const std::string& line) { traceFile->Stream() << line << '\n'; };
    }
  }
  // Headless, DOS's standard output is fnrun's, in order with the answers;
  // on the terminal DOS writes at the cursor.
  if (o.host.console == nullptr)
    pc.standardOutput = [&session](const std::string& text) { session.Print(text); };
  int status = kOk;
  try {
    if (command) {
      status = RunCommand(*command, session, err);
    } else if (script) {
      script->ForEach(ProgramRun::Table(), [&](Statement& st) { RunStatement(st, session); });
    } else {
      for (const Statement& st : statements) RunStatement(st, session);
    }
  } catch (const NoMoreKeys&) {
    session.Release();
    Report(err, "a routine waits for a key and no key is left (give more with --keys)");
    status = kNoMoreKeys;
  } catch (const host::TerminalError& e) {
    session.Release();
    const std::string why = e.what();
    Report(err, why + (why.find("--headless") == std::string::npos ? ": run with --headless" : ""));
    return kFailed;
  } catch (const BadInput& e) {
    session.Release();
    Report(err, e.Text());
    return kBadInput;
  } catch (const Failed& e) {
    session.Release();
    Report(err, e.Text());
    return kFailed;
  } catch (const std::exception& e) {
    session.Release();
    Report(err, e.what());
    return kFailed;
  }
  session.Release();
  if (traceFile && !traceFile->Close()) {
    Report(err, traceFile->Error().empty() ? "cannot write " + o.trace : traceFile->Error());
    if (status == kOk) status = kFailed;
  }
  // The outputs are written also when the keys ran out: that is when the
  // screen is most worth seeing.
  if (status != kOk && status != kNoMoreKeys) return status;
  // A tone still sounding at the end is recorded as far as it went.
  if (pc.Sounding() && !o.tones.empty()) {
    const std::string line = ToneLine(*pc.Sounding());
    rec.tones.Write(line.data(), line.size());
  }
  pc.Track().Finish();
  bool ok = true;
  for (const Output& output : Outputs()) {
    auto write = [&](std::ostream& to) { return output.write(pc, rec, to); };
    ok = WriteOutput(o.*output.target, write, out, err) && ok;
  }
  std::string e;
  if (o.png == "-") {
    ok = WriteOutput(
             o.png, [&](std::ostream& to) { return WriteScreenPng(pc, to, &e); }, out, err) &&
         ok;
  } else if (!o.png.empty() && !WriteScreenPng(pc, o.png, &e)) {
    Report(err, e);
    ok = false;
  }
  if (shots && !shots->Error().empty()) {
    Report(err, shots->Error());
    ok = false;
  }
  // An output not written is a failure, also when the keys ran out.
  if (!ok) return kFailed;
  return status;
}

}  // namespace

// No exception leaves: whatever goes wrong ends in one line and a status.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         host::Console* terminal, const std::string& whyHeadless) {
  try {
    return Run(args, out, err, terminal, whyHeadless);
  } catch (const std::exception& e) {
    Report(err, e.what());
  } catch (...) {
    Report(err, "an unexpected error");
  }
  if (terminal != nullptr) terminal->Restore();
  return kFailed;
}

}  // namespace fn::fnrun
