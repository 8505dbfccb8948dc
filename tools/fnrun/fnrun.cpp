/*
 * Turns a command line into one run on a HostPc and reports it as output, messages and an exit
 * status. Main wraps Run, which parses everything first, then builds the PC, attaches the
 * recorders and trace, and builds the program run. Statements or a command then execute through a
 * Session that shares the PC, the run and the output stream. Only after they end with kOk are the
 * dumps, tones, WAV and pictures written, so a run that stops early leaves those outputs
 * unwritten, though screen shots are taken as it goes.
 */
#include "tools/fnrun/fnrun.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "host/wav.h"
#include "platform/cp437.h"
#include "program/program_run.h"
#include "tools/fnrun/commands.h"
#include "tools/fnrun/keys.h"
#include "tools/fnrun/options.h"
#include "tools/fnrun/screen_pictures.h"
#include "tools/fnrun/session.h"
#include "tools/fnrun/statements.h"

namespace fn::fnrun {

namespace {

// The text page of the current mode, a row a line.
std::string DumpText(ModelPc& pc) {
  // Each cell is converted from code page 437 to UTF-8, so a line can hold more bytes than the
  // screen has columns.
  std::string s;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < pc.Columns(); ++c) s += Cp437ToUtf8(pc.CharAt(r, c));
    s += '\n';
  }
  return s;
}

// Gives each cell two hex digits, high four bits first: attribute 0x1F prints as 1F, and a row of
// 80 columns becomes 160 digits. Nothing separates the cells, so column c starts at character 2 *
// c of its line.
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

// The frequency is rounded to the nearest whole hertz for display; the counter is printed beside
// it, so the exact value is not lost.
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
  // A pointer to the option that holds the target, so the table can be built once and read against
  // the options of the run. An empty target means the output was not asked for.
  const std::string Options::*target;
  std::function<bool(host::HostPc&, Recordings&, std::ostream&)> write;
};

// The table order is the order of printing when several targets are \"-\". Each writer takes the
// same three arguments even where it ignores some, which lets Run treat them alike; !! turns the
// stream's state into the bool WriteOutput expects.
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
  // An output nobody asked for counts as written, so it does not affect the exit status.
  if (target.empty()) return true;
  bool ok;
  if (target == "-") {
    ok = write(out);
    // Flushed before the state is read, since a failure may show only when buffered data is pushed
    // out.
    out.flush();
    ok = ok && out.good();
  } else {
    std::ofstream f(target, std::ios::binary);
    ok = f.is_open() && write(f);
    // close() writes what is still buffered and sets the fail state if that goes wrong, so fail()
    // must be read after it.
    f.close();
    ok = ok && !f.fail();
  }
  if (!ok) err << "fnrun: cannot write " << (target == "-" ? "standard output" : target) << '\n';
  return ok;
}

std::string OptionHelp() {
  std::string s;
  for (const OptionSpec& o : OptionTable()) {
    std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
    // Pads the left part to 26 columns, or to one more than its own length when it is longer, so
    // at least one blank stands before the help text.
    left.resize(std::max<size_t>(26, left.size() + 1), ' ');
    s += left + o.help + '\n';
  }
  return s;
}

// DUMP: each row as a character result prints.
std::string PageLiterals(ModelPc& pc) {
  // Bytes are kept in the PC's code page here, unlike DumpText, because ToLiteral takes a
  // character value as a routine would return it.
  std::string s;
  for (int r = 0; r < kTextRows; ++r) {
    std::string row;
    for (int c = 0; c < pc.Columns(); ++c) row += static_cast<char>(pc.CharAt(r, c));
    s += ToLiteral(Value::Character(row)) + '\n';
  }
  return s;
}

// Carries out the statements in order. The return value is kOk whenever it returns at all: a
// routine out of keys or any other failure leaves as an exception, which Run turns into a status.
int RunStatements(const std::vector<Statement>& statements, Session& s) {
  for (const Statement& st : statements) {
    if (const auto* call = std::get_if<CallStatement>(&st)) {
      s.Print(ToLiteral(s.run.Call(*call->routine, call->args)) + '\n');
    } else if (const auto* say = std::get_if<SayStatement>(&st)) {
      s.pc.Say(say->row, say->column, say->text);
    } else if (const auto* keys = std::get_if<KeysStatement>(&st)) {
      // The keys are only queued; a later statement that waits for a key takes them.
      for (const Key& k : keys->keys) s.pc.PushKey(k);
    } else {
      s.Print(std::get<PageStatement>(st).attributes ? DumpAttrs(s.pc) : PageLiterals(s.pc));
    }
    // Reported after every kind of statement, including those that print nothing.
    s.pc.StatementEnded();
  }
  return kOk;
}

std::string ReadScript(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream text;
  text << f.rdbuf();
  // Only `f` is tested. Copying an empty file inserts nothing and marks `text` as failed, not `f`,
  // so an empty script is accepted and a file that cannot be opened is refused.
  if (!f) throw BadInput("cannot read the statement file " + path);
  return text.str();
}

}  // namespace

// The option and key sections are generated from their tables, so a new option or key appears by
// itself; the statements, commands, examples and exit statuses are plain text to be kept in step
// by hand.
std::string Usage() {
  return "usage: fnrun [OPTIONS] STATEMENT...\n"
         "       fnrun [OPTIONS] view FILE | picture | codes\n"
         "       fnrun [OPTIONS]            (a demo)\n"
         "\n"
         "Runs the statements in order on one program run and prints each routine's\n"
         "result on a line of its own. On a terminal fnrun shows the PC's screen\n"
         "there once a statement draws on it or waits for a key; otherwise, and\n"
         "with any of --keys, --dump, --attrs, --tones or --headless, it runs\n"
         "headless on the modelled PC.\n"
         "\n"
         "Statements:\n"
         "  NAME(ARGS)              call a routine by name; ARGS are literals,\n"
         "                          comma separated: \"text\", 'text', 12, -3, 4.5,\n"
         "                          .T., .F., NIL\n"
         "  @ ROW, COL SAY \"TEXT\"   write TEXT on the screen in attribute 07h\n"
         "\n"
         "Commands:\n"
         "  view FILE               the viewer on FILE, with a title and its keys\n"
         "  picture                 the start-up picture, until a key\n"
         "  codes                   the document codes and the answers of FNDOC,\n"
         "                          FNRDOC, FNREV and FNLDDOC\n"
         "  (nothing)               a demo: the picture, a sliding window, the\n"
         "                          sample report in the viewer\n"
         "\n"
         "Options:\n" +
         OptionHelp() +
         "\n"
         "Key names (for --keys):\n" +
         KeyNamesHelp() +
         "\n"
         "Examples:\n"
         "  fnrun view REPORT.TXT\n"
         "  fnrun 'FNDOC(\"11\")' 'FNRDOC(\"CR\")'\n"
         "  fnrun '@ 5,0 SAY \"Amount:  1,234.50\"' 'FNIL(5,17)'\n"
         "  fnrun --drive D=/srv/books 'FNCHDIR(\"D:\\LEDGER\")'\n"
         "  fnrun --keys \"PgDn Esc\" --dump - 'FNVIEW(\"REPORT.TXT\")'\n"
         "  fnrun --headless --wav beep.wav --keys Esc view REPORT.TXT\n"
         "\n"
         "Exit status: 0 done, 1 an output could not be written, a routine is not\n"
         "built in or the viewer could not show the file, 2 bad input, 3 a routine\n"
         "waited for a key and none was left.\n";
}

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        host::Console* terminal) {
  Options o;
  std::optional<Command> command;
  std::vector<Statement> statements;
  // All parsing happens before a PC exists, so an error in the last statement stops the run before
  // the first one has had any effect.
  try {
    o = ParseOptions(args);
    if (o.help) {
      out << Usage();
      return kOk;
    }
    if (!o.script.empty()) {
      if (!o.words.empty()) throw BadInput("give statements or --script, not both");
      std::string e;
      auto st = ParseScript(ReadScript(o.script), ProgramRun::Table(), &e);
      if (!st) throw BadInput(o.script + ", " + e);
      statements = std::move(*st);
    }
    // Without a script the words are tried as a command first; when there is none, each word is
    // parsed as one statement.
    command = o.script.empty() ? PlanCommand(o) : std::nullopt;
    if (!command && o.script.empty()) {
      for (const std::string& w : o.words) {
        std::string e;
        auto st = ParseStatement(w, ProgramRun::Table(), &e);
        if (!st) throw BadInput(e);
        statements.push_back(std::move(*st));
      }
    }
  } catch (const BadInput& e) {
    err << "fnrun: " << e.what() << '\n';
    return kBadInput;
  } catch (const NotBuiltIn& e) {
    err << "fnrun: " << e.what() << '\n';
    return kFailed;
  } catch (const Failed& e) {
    err << "fnrun: " << e.what() << '\n';
    return kFailed;
  }
  // The demo's sample report lives as long as the run.
  struct Cleanup {
    std::filesystem::path dir;
    // The error_code form of remove_all reports a failure without throwing, which matters in a
    // destructor. The object is declared before the PC and the run, so it is destroyed after them,
    // and the early returns below clean up too.
    ~Cleanup() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } cleanup{command ? command->sampleDir : std::filesystem::path()};

  // A null console is what makes the run headless from here on, whether by option or because no
  // terminal was passed.
  o.host.console = o.headless ? nullptr : terminal;
  host::HostPc pc(o.host);
  // Queued before anything runs, so these keys come ahead of those a KEYS statement adds.
  for (const Key& k : o.keys) pc.PushKey(k);
  std::optional<ShotTaker> shots;
  if (!o.shots.empty()) {
    shots.emplace(pc, o.shots);
    pc.onKeyWait = [&] { shots->Take(); };
  }
  Recordings rec;
  // The recorders are attached only when their output was asked for; otherwise no tone is spooled.
  if (!o.tones.empty())
    pc.onToneEnd = [&](const Tone& t) {
      const std::string line = ToneLine(t);
      rec.tones.Write(line.data(), line.size());
    };
  if (!o.wav.empty()) pc.Track().onSpan = [&](const host::ToneSpan& span) { rec.wav.Add(span); };
  for (const Options::Failure& f : o.failures) pc.FailService(f.service, f.nth);
  ProgramRun run(pc);
  Session session{pc, run, out, {}};
  std::ofstream traceFile;
  if (!o.trace.empty()) {
    if (o.trace == "-") {
      // Trace lines on standard output go through the session like the answers, so the two keep
      // their order.
      pc.trace = [&session](const std::string& line) { session.Print(line + '\n'); };
    } else {
      // Opened before any statement runs, so a trace that cannot be written ends the run with
      // nothing done.
      traceFile.open(o.trace, std::ios::binary);
      if (!traceFile) {
        err << "fnrun: cannot write " << o.trace << '\n';
        return kFailed;
      }
      pc.trace = [&traceFile](const std::string& line) { traceFile << line << '\n'; };
    }
  }
  // Headless, DOS's standard output is fnrun's, in order with the answers;
  // on the terminal DOS writes at the cursor.
  if (o.host.console == nullptr)
    pc.standardOutput = [&session](const std::string& text) { session.Print(text); };
  int status = kOk;
  try {
    // Running out of keys has its own handler ahead of the general one, because handlers are tried
    // in order and status 3 must not be reported as status 1. In each case Release comes before
    // the message.
    status = command ? RunCommand(*command, session, err) : RunStatements(statements, session);
  } catch (const NoMoreKeys&) {
    session.Release();
    err << "fnrun: a routine waits for a key and no key is left (give more with --keys)\n";
    return kNoMoreKeys;
  } catch (const std::exception& e) {
    session.Release();
    err << "fnrun: " << e.what() << '\n';
    return kFailed;
  }
  session.Release();
  // Closed and checked here so that a late write error is seen. It changes the status only if the
  // run had succeeded; an earlier failure keeps its own status.
  if (traceFile.is_open()) {
    traceFile.close();
    if (!traceFile) {
      err << "fnrun: cannot write " << o.trace << '\n';
      if (status == kOk) status = kFailed;
    }
  }
  if (status != kOk) return status;
  // A tone still sounding at the end is recorded as far as it went.
  if (pc.Sounding() && !o.tones.empty()) {
    // onToneEnd has not fired for this tone, so its line is added by hand, after those of the
    // finished tones.
    const std::string line = ToneLine(*pc.Sounding());
    rec.tones.Write(line.data(), line.size());
  }
  // Must come before the loop below: the recorder is fed by the track's spans, and the loop writes
  // out what it holds.
  pc.Track().Finish();
  bool ok = true;
  for (const Output& output : Outputs()) {
    auto write = [&](std::ostream& to) { return output.write(pc, rec, to); };
    // WriteOutput stands to the left of && so that it runs even after an earlier failure; one bad
    // target does not keep the others from being written.
    ok = WriteOutput(o.*output.target, write, out, err) && ok;
  }
  std::string e;
  if (!o.png.empty() && !WriteScreenPng(pc, o.png, &e)) {
    err << "fnrun: " << e << '\n';
    ok = false;
  }
  // Shots are taken during the run, at key waits, and their first error is held until now.
  if (shots && !shots->Error().empty()) {
    err << "fnrun: " << shots->Error() << '\n';
    ok = false;
  }
  return ok ? kOk : kFailed;
}

}  // namespace

// No exception leaves: whatever goes wrong ends in one line and a status.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         host::Console* terminal) {
  // Run handles errors from parsing and from the statements itself; this catches what escapes
  // elsewhere, such as while setting up the PC or writing the outputs.
  try {
    return Run(args, out, err, terminal);
  } catch (const std::exception& e) {
    err << "fnrun: " << e.what() << '\n';
  } catch (...) {
    err << "fnrun: an unexpected error\n";
  }
  // Reached only after an exception, since a normal result returns from inside the try. By then
  // Run's own objects have been destroyed.
  if (terminal != nullptr) terminal->Restore();
  return kFailed;
}

}  // namespace fn::fnrun
