// SPDX-License-Identifier: MIT
// fnrun's command line: options and words, suggestions for typos, messages
// that stay one line whatever they quote, the reasons and exit statuses,
// the statement file reader, the version, the routine list and the manual.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>

#include "fnlib/version.h"
#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/routine_help.h"
#include "fnrun/script_file.h"
#include "fnrun/statements.h"
#include "fnrun/suggest.h"
#include "fnrun/tests/run_main.h"
#include "host/tests/fake_console.h"
#include "platform/testing/temp_dir.h"
#include "program/program_run.h"

namespace fn::fnrun {
namespace {

namespace fs = std::filesystem;

int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// No byte of a message may move the cursor, change colours or end the line
// early: one LF at its end, nothing below 20h or DEL, no C1 control.
void ExpectOneCleanLine(const std::string& err) {
  ASSERT_EQ(Lines(err), 1) << err;
  EXPECT_EQ(err.back(), '\n');
  for (size_t i = 0; i + 1 < err.size(); ++i) {
    const auto c = static_cast<unsigned char>(err[i]);
    EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << int(c) << " in " << err;
    if (c == 0xC2 && i + 2 < err.size()) {
      EXPECT_GE(static_cast<unsigned char>(err[i + 1]), 0xA0) << err;
    }
  }
}

TEST(CommandLine, EveryDashWordThatIsNoOptionIsAnUnknownOption) {
  const std::vector<std::vector<std::string>> cases = {
      {"-x", "FNDOC(\"11\")"},
      {"-V"},
      {"--x\x1B[31mRED\nfnrun: forged second line"},
      {"-\x9B"
       "31m",
       "DOSVER()"},
      {"FNDOC(\"11\")", "-q"},
  };
  for (const auto& args : cases) {
    const Result r = Fnrun(args);
    EXPECT_EQ(r.status, kBadInput) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("fnrun: unknown option ", 0), 0u) << r.err;
    ExpectOneCleanLine(r.err);
  }
  EXPECT_EQ(Fnrun({"--x\x1B[31mRED\nfnrun: forged"}).err,
            "fnrun: unknown option --x\\x1B[31mRED\\x0Afnrun: forged (see fnrun --help)\n");
  // After "--" every word is a statement; a negative number inside one is an argument.
  EXPECT_EQ(Fnrun({"FNLDDOC(-3)"}).status, kOk);
  const Result r = Fnrun({"--", "-x"});
  EXPECT_EQ(r.status, kBadInput);
  EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
}

TEST(CommandLine, RawInputInAnyMessageIsShownEscaped) {
  const std::string forged = "\x1B]0;owned\x07\nfnrun: forged\xFF";
  const std::vector<std::vector<std::string>> cases = {
      {"FN" + forged + "()"},                  // not a statement
      {"FNDOC(\"" + forged + "\"", ""},        // unterminated, then an empty word
      {"view", "/nonexistent/" + forged},      // a file name
      {"--keys", forged, "DOSVER()"},          // a key name
      {"--root", forged, "DOSVER()"},          // an option's value
      {"--script", "/nonexistent/" + forged},  // a statement file's name
  };
  for (const auto& args : cases) {
    const Result r = Fnrun(args);
    EXPECT_NE(r.status, kOk) << args[0];
    ExpectOneCleanLine(r.err);
  }
}

TEST(CommandLine, ShownKeepsTextAndUtf8AndEscapesTheRest) {
  const struct {
    std::string in, shown;
  } cases[] = {
      {"D:\\LEDGER 'x' \"y\"", "D:\\LEDGER 'x' \"y\""},
      {"\xE2\x95\x94\xE2\x95\x90", "\xE2\x95\x94\xE2\x95\x90"},  // ╔═ stays
      {"caf\xC3\xA9 \xC2\xA0\xD0\x96\xDF\xBF", "caf\xC3\xA9 \xC2\xA0\xD0\x96\xDF\xBF"},  // two bytes
      {"\xF0\x9F\x93\x92", "\xF0\x9F\x93\x92"},                  // four
      {"a\tb\rc\nd", "a\\x09b\\x0Dc\\x0Ad"},
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"\xC2\x9B"
       "1m",
       "\\xC2\\x9B1m"},                              // C1 CSI
      {"\xC3", "\\xC3"},                             // cut short
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xC9\xCD", "\\xC9\\xCD"},                    // code page 437 bytes
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.in), c.shown) << c.in;
}

TEST(CommandLine, NearNamesAreSuggested) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"vew", "F"}, "unknown command vew (did you mean view?)"},
      {{"routine"}, "(did you mean routines?)"},
      {{"FNDOCC(\"11\")"}, "unknown routine FNDOCC (did you mean FNDOC?)"},
      {{"fnveiw(\"A\")"}, "(did you mean FNVIEW?)"},
      {{"DOSVER"}, "a routine is called with parentheses: DOSVER()"},
      {{"FNVIEW(REPORT.TXT)"}, "(a text is written in quotes: \"REPORT.TXT\")"},
      {{"--keys", "Escape", "DOSVER()"}, "unknown key name Escape (did you mean Esc?)"},
      {{"--keys", "S-PgDm", "DOSVER()"}, "(did you mean S-PgDn?)"},
      {{"--keys", "Hyper", "DOSVER()"}, "(the names are a printable character or Esc Enter"},
      {{"--dumb", "-"}, "unknown option --dumb (did you mean --dump?)"},
      {{"--heedless"}, "(did you mean --headless?)"},
      // Up to a third of a word's letters may be wrong.
      {{"FNVXXW(1)"}, "unknown routine FNVXXW (did you mean FNVIEW?)"},
      // Too far for a typo, but the start of a name or a name's start.
      {{"--keys", "Back", "DOSVER()"}, "unknown key name Back (did you mean Backspace?)"},
      {{"--keys", "s-back", "DOSVER()"}, "(did you mean S-Backspace?)"},
      {{"fnviewfile(\"A\")"}, "unknown routine FNVIEWFILE (did you mean FNVIEW?)"},
      {{"rout"}, "unknown command rout (did you mean routines?)"},
      // An unknown name in any case is shown as the table spells names.
      {{"fnza(1)"}, "unknown routine FNZA in: fnza(1)"},
      {{"fnz(1)"}, "unknown routine FNZ in: fnz(1)"},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun(c.args);
    EXPECT_EQ(r.status, kBadInput) << c.args[0];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    ExpectOneCleanLine(r.err);
  }
  // Nothing near: no guess.
  EXPECT_EQ(Fnrun({"QQQQQQ(1)"}).err.find("did you mean"), std::string::npos);
  EXPECT_EQ(Fnrun({"--bogus"}).err.find("did you mean"), std::string::npos);
  // Two wrong of five is more than a third; one letter starts too much.
  EXPECT_EQ(Fnrun({"FNDXX(1)"}).err, "fnrun: unknown routine FNDXX in: FNDXX(1)\n");
  EXPECT_EQ(Fnrun({"v"}).err, "fnrun: unknown command v (see fnrun --help)\n");
  EXPECT_EQ(Fnrun({"--keys", "P", "DOSVER()"}).status, kOk) << "a character is a key";
}

TEST(CommandLine, EditDistanceCountsEachKindOfTypoOnce) {
  EXPECT_EQ(EditDistance("FNDOC", "fndoc"), 0u);
  EXPECT_EQ(EditDistance("FNDOC", "FNDOCC"), 1u);   // an insertion
  EXPECT_EQ(EditDistance("FNVIEW", "FNVEIW"), 1u);  // neighbours swapped
  EXPECT_EQ(EditDistance("view", "vie"), 1u);
  EXPECT_EQ(EditDistance("FNRDOC", "FNREV"), 3u);
  EXPECT_EQ(EditDistance("", "abc"), 3u);
  EXPECT_EQ(NearestNames("FNDOX", {"FNDOC", "FNDOX2", "FNLDDOC"}),
            (std::vector<std::string>{"FNDOC", "FNDOX2"}));
}

// cmd's programs take /? for help; after -- it is a word like any other.
TEST(CommandLine, SlashQuestionMarkIsHelp) {
  const Result help = Fnrun({"--help"});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/?"}, {"-h"}, {"FNDOC('11')", "/?"}}) {
    const Result r = Fnrun(args);
    EXPECT_EQ(r.status, kOk) << args[0];
    EXPECT_EQ(r.out, help.out) << args[0];
  }
  EXPECT_EQ(Fnrun({"--", "/?"}).status, kBadInput);
}

TEST(CommandLine, VersionIsTheProjects) {
  const Result r = Fnrun({"--version"});
  EXPECT_EQ(r.status, kOk);
  EXPECT_EQ(r.out.rfind(std::string("fnrun ") + FNLIB_VERSION_STRING + "\nfnlib " +
                           FNLIB_VERSION_STRING + " (built in)\nsound: ",
                       0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\npictures: PNG, "), std::string::npos) << r.out;
}

TEST(CommandLine, RoutinesListsEveryRoutineOfTheTableWithItsRowsWords) {
  const Result r = Fnrun({"routines"});
  EXPECT_EQ(r.status, kOk);
  for (const Routine* routine : ProgramRun::Table().All()) {
    const std::string call = std::string(routine->name) + routine->about->parameters;
    const size_t at = r.out.find("  " + call);
    ASSERT_NE(at, std::string::npos) << call;
    // Its answer follows, on its line or the next.
    const size_t end = at + 2 + call.size();
    const size_t answer = r.out.find_first_not_of(" \n", end);
    const std::string words = routine->about->help;
    EXPECT_EQ(r.out.substr(answer, words.size()), words) << call;
    EXPECT_LE(std::count(r.out.begin() + end, r.out.begin() + answer, '\n'), 1) << call;
  }
  EXPECT_NE(Fnrun({"--help"}).out.find(r.out), std::string::npos) << "--help lists them too";
  EXPECT_EQ(Fnrun({"routines", "x"}).status, kBadInput);
}

// A kind for every parameter a routine's row names.
TEST(CommandLine, EveryParameterHasItsKind) {
  for (const Routine* r : ProgramRun::Table().All()) {
    ASSERT_NE(r->about, nullptr) << r->name;
    const std::string p = r->about->parameters;
    const size_t named = p == "()" ? 0 : std::count(p.begin(), p.end(), ',') + 1;
    const std::string_view kinds = ParameterKinds(*r->about);
    EXPECT_EQ(kinds.size(), named) << r->name;
    EXPECT_EQ(kinds.find_first_not_of("CN"), std::string::npos) << r->name;
  }
}

// A wrong kind is noted on standard error, before anything runs; the
// answer and the status are the routine's own, as without the note.
TEST(CommandLine, AWrongKindIsNotedAndAnsweredAsTheRoutineDoes) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"FNDOC(11)"},
       "fnrun: note: FNDOC's code (argument 1) is text, not a number; the answer is the routine's "
       "own for that (in cmd, write text in single quotes: FNDOC('11'))\n"},
      {{"FNIL(\"5\",17)"},
       "fnrun: note: FNIL's row (argument 1) is a number, not text; the answer is the routine's "
       "own for that\n"},
      {{"FNWINDOW(1,2,3,4,.T.)"},
       "fnrun: note: FNWINDOW's action (argument 5) is text, not a logical; the answer is the "
       "routine's own for that\n"},
      {{"FNDOC('11')", "FNDOC(NIL)", "FNIL(5,17.5)", "DOSVER()"}, ""},
  };
  for (const auto& c : cases) {
    if (ProgramRun::Table().Find(c.args[0].substr(0, c.args[0].find('('))) == nullptr) continue;
    const Result r = Fnrun(c.args);
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_EQ(r.status, kOk) << c.args[0];
    // The same call with the note's cause kept, run as a statement file:
    // the same answers.
    test::TempDir t;
    std::string script;
    for (const std::string& a : c.args) script += a + "\n";
    t.Write("s.txt", script);
    const Result fromFile = Fnrun({"--script", (t.Path() / "s.txt").string()});
    EXPECT_EQ(fromFile.out, r.out) << c.args[0];
    EXPECT_EQ(fromFile.err, c.err) << c.args[0];
  }
  EXPECT_EQ(Fnrun({"FNDOC(11)"}).out, "\"  \"\n");
}

std::string ManPage() {
  std::ifstream f(FNRUN_MAN_PAGE);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// groff writes a dash in an option as \-.
std::string AsRoff(std::string option) {
  std::string s;
  for (char c : option) s += c == '-' ? std::string("\\-") : std::string(1, c);
  return s;
}

TEST(ManPage, HasEveryOptionOfHelpAndItsSections) {
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty()) << FNRUN_MAN_PAGE;
  const std::string help = Fnrun({"--help"}).out;
  for (const OptionSpec& o : OptionTable()) {
    ASSERT_NE(help.find(o.name), std::string::npos) << o.name;
    EXPECT_NE(page.find("\\fB" + AsRoff(o.name) + "\\fR"), std::string::npos)
        << o.name << " is in --help but not in the manual page";
  }
  for (const char* section : {".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH SEE ALSO", ".SH FILES"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
  for (const char* name : {"TERM", "TMPDIR"}) EXPECT_NE(page.find(name), std::string::npos);
  EXPECT_NE(page.find(std::string("\"fnrun ") + FNLIB_VERSION_STRING + "\""), std::string::npos);
  EXPECT_EQ(page.find('@'), page.find("@ \\fIROW")) << "a value was left unfilled";
  const size_t routines = page.find(".SH ROUTINES");
  const std::string section = page.substr(routines, page.find(".SH", routines + 1) - routines);
  for (const Routine* r : ProgramRun::Table().All()) {
    // Each row's entry: its call, then its words, never read as a request.
    const size_t entry = section.find(".B " + std::string(r->name) + "\\fR(");
    ASSERT_NE(entry, std::string::npos) << r->name;
    const size_t words = section.find('\n', entry) + 1;
    const std::string answer = r->about->help;
    const std::string shown = answer[0] == '.' ? "\\&" + answer : answer;
    if (answer.find_first_of("-\\") == std::string::npos) {
      EXPECT_EQ(section.substr(words, shown.size() + 1), shown + "\n") << r->name;
    }
  }
  size_t count = 0;
  const ExitStatus* statuses = ExitStatuses(&count);
  for (size_t i = 0; i < count; ++i) {
    // Each status with its meaning from the same table as --help's.
    const size_t at = page.find(".IP " + std::to_string(statuses[i].status) + "\n");
    ASSERT_NE(at, std::string::npos) << statuses[i].status;
    const std::string meaning = statuses[i].meaning;
    EXPECT_EQ(page.compare(page.find('\n', at) + 2, meaning.size() - 1, meaning, 1), 0)
        << statuses[i].status;
  }
}

// What a manual page's line shows, its font changes and escapes taken out.
std::string Unroff(const std::string& line) {
  std::string s;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 3, "\\fB") == 0 || line.compare(i, 3, "\\fR") == 0 ||
        line.compare(i, 3, "\\fI") == 0) {
      i += 2;
    } else if (line.compare(i, 2, "\\-") == 0) {
      s += '-';
      ++i;
    } else {
      s += line[i];
    }
  }
  return s;
}

std::string SourceFile(const std::string& path) {
  std::ifstream f(std::string(FNLIB_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// docs/fnrun.1 is the page as built, so `man -l docs/fnrun.1` tells the
// truth from a clone: the same but for the build's date, and for routines
// added since it was last written (each routine it gives is given as the
// rows give it).
TEST(ManPage, TheCommittedPageIsThePageAsBuilt) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
  };
  const auto built = lines(ManPage()), committed = lines(SourceFile("docs/fnrun.1"));
  ASSERT_FALSE(committed.empty());
  // The routines' section, entry by entry.
  const auto section = [](const std::vector<std::string>& page, const std::string& name) {
    std::vector<std::string> v;
    bool in = false;
    for (const std::string& line : page) {
      if (line.rfind(".SH ", 0) == 0) in = line == ".SH " + name;
      if (in) v.push_back(line);
    }
    return v;
  };
  const auto others = [&](const std::vector<std::string>& page) {
    std::vector<std::string> v;
    bool routines = false;
    for (const std::string& line : page) {
      if (line.rfind(".SH ", 0) == 0) routines = line == ".SH ROUTINES";
      if (routines) continue;
      // The build's date stands in the title line.
      v.push_back(line.rfind(".TH ", 0) == 0 ? line.substr(0, 12) + line.substr(line.find("\" \"")) : line);
    }
    return v;
  };
  EXPECT_EQ(others(committed), others(built))
      << "docs/fnrun.1 is out of date: cmake --build --preset default --target fnrun_man_update";
  const auto builtRoutines = section(built, "ROUTINES");
  std::string builtText;
  for (const std::string& line : builtRoutines) builtText += line + "\n";
  std::string entry;
  for (const std::string& line : section(committed, "ROUTINES")) {
    if (line == ".TP" && !entry.empty()) {
      EXPECT_NE(builtText.find(entry), std::string::npos) << "not as the rows give it:\n" << entry;
      entry.clear();
    }
    entry += line + "\n";
  }
  EXPECT_NE(builtText.find(entry), std::string::npos) << entry;
  for (const char* placeholder : {"@PROJECT_VERSION@", "@FNRUN_DATE@"})
    EXPECT_EQ(SourceFile("docs/fnrun.1").find(placeholder), std::string::npos) << placeholder;
}

// Each example --help shows runs as written (with sh, from a copy of the
// source tree's samples/): done, or, where it shows the viewer and no key
// is given, stopped for want of one. The line for cmd is cmd's, not sh's.
TEST(CommandLine, TheExamplesOfHelpRunAsWritten) {
  const std::string help = Fnrun({"--help"}).out;
  const size_t from = help.find("\nExamples");
  ASSERT_NE(from, std::string::npos);
  test::TempDir t;
  fs::create_directories(t.Path() / "samples");
  fs::copy_file(fs::path(FNLIB_SOURCE_DIR) / "samples" / "report.txt",
                t.Path() / "samples" / "report.txt");
  std::istringstream lines(help.substr(help.find('\n', from + 1) + 1));
  int run = 0;
  for (std::string line; std::getline(lines, line) && line.rfind("  fnrun ", 0) == 0;) {
    if (line.find("(in cmd") != std::string::npos) continue;
    const std::string command = "cd '" + t.Path().string() + "' && " + FNRUN_PATH +
                                line.substr(std::string("  fnrun").size()) +
                                " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << line;
    const std::string err = test::ReadFile(t.Path() / "err.txt");
    const bool waited = WEXITSTATUS(status) == kNoMoreKeys && line.find("--keys") == std::string::npos;
    EXPECT_TRUE(WEXITSTATUS(status) == kOk || waited) << line << ": status " << WEXITSTATUS(status)
                                                      << "\n" << err;
    ++run;
  }
  EXPECT_GE(run, 6);
  EXPECT_GT(fs::file_size(t.Path() / "beep.wav"), 44u);  // the --wav example wrote its file
}

// Every exit status is in one table: --help and the manual page print it,
// and docs/fnrun.md's table gives the same statuses with the same words.
TEST(CommandLine, TheDocsGiveEveryExitStatusOfTheTable) {
  const std::string doc = SourceFile("docs/fnrun.md");
  size_t count = 0;
  const ExitStatus* statuses = ExitStatuses(&count);
  std::string rows;
  for (size_t i = 0; i < count; ++i) {
    const std::string row =
        "| " + std::to_string(statuses[i].status) + " | " + statuses[i].meaning + " |\n";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
    rows += row;
  }
  EXPECT_NE(doc.find("| Status | Meaning |\n|---|---|\n" + rows), std::string::npos)
      << "the table of docs/fnrun.md has other rows";
  const Result help = Fnrun({"--help"});
  for (size_t i = 0; i < count; ++i)
    EXPECT_NE(help.out.find("  " + std::to_string(statuses[i].status) + " "), std::string::npos)
        << statuses[i].status;
}

// The table of options is the one truth: --help prints it, and the manual
// page's OPTIONS and docs/fnrun.md's table give every option with the same
// argument form, and no other.
TEST(CommandLine, TheHelpTheManPageAndTheDocsGiveTheTablesOptions) {
  // name -> argument form, from each OPTIONS entry's first line:
  // "--dump, --attrs, --tones FILE|-" names three options of one form.
  std::map<std::string, std::string> man;
  const std::string page = ManPage();
  const size_t from = page.find(".SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  std::istringstream section(page.substr(from, page.find("\n.SH ", from + 1) - from));
  std::vector<std::string> entryNames;
  for (std::string line; std::getline(section, line);) {
    if (line != ".TP" || !std::getline(section, line)) continue;
    std::string rest = Unroff(line);
    std::vector<std::string> names;
    for (;;) {
      const size_t end = std::min(rest.find(' '), rest.find(','));
      names.push_back(rest.substr(0, end));
      rest = end == std::string::npos ? "" : rest.substr(end);
      if (rest.rfind(", ", 0) != 0) break;
      rest = rest.substr(2);
    }
    const std::string form = rest.empty() ? "" : rest.substr(1);
    for (const std::string& n : names) man[n] = form;
  }
  for (const OptionSpec& o : OptionTable()) {
    ASSERT_EQ(man.count(o.name), 1u) << o.name << " is not in the manual page's OPTIONS";
    EXPECT_EQ(man[o.name], o.value != nullptr ? o.value : "") << o.name;
    man.erase(o.name);
  }
  man.erase("--");  // the end of the options, no option
  EXPECT_EQ(man.erase("-h"), 1u) << "-h, as --help";
  for (const auto& [name, form] : man) ADD_FAILURE() << name << " is in the manual page only";

  // docs/fnrun.md: a row for each option, in the table's order, with its
  // words of --help.
  const std::string docs = SourceFile("docs/fnrun.md");
  const size_t table = docs.find("### The options");
  ASSERT_NE(table, std::string::npos);
  std::istringstream rows(docs.substr(table, docs.find("\n#", table + 1) - table));
  std::vector<std::string> documented, expected;
  for (std::string line; std::getline(rows, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    std::string row;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\|") == 0) ++i;
      row += line[i];
    }
    documented.push_back(row);
  }
  for (const OptionSpec& o : OptionTable()) {
    expected.push_back(std::string("| `") + o.name + (o.value != nullptr ? std::string(" ") + o.value : "") +
                       "` | " + o.help + " |");
  }
  EXPECT_EQ(documented, expected);

  // And --help fits a terminal of 80 columns.
  std::istringstream help(Fnrun({"--help"}).out);
  for (std::string line; std::getline(help, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Reasons, TheHostsReasonDecidesTheWordsAndTheStatus) {
  const struct {
    int error;
    const char* text;
    int status;
  } cases[] = {
      {ENOENT, "no such file or directory", kBadInput},
      {EISDIR, "it is a directory", kBadInput},
      {ENOTDIR, "a folder on the way is not a directory", kBadInput},
      {EACCES, "permission denied", kFailed},
      {EPERM, "permission denied", kFailed},
      {EIO, "an input/output error", kFailed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReasonOf(c.error).text, c.text);
    EXPECT_EQ(ReasonOf(c.error).status, c.status) << c.text;
  }
  EXPECT_EQ(ReasonOf(EXDEV).status, kFailed);  // one the table has no row for
}

TEST(Reasons, AMissingFileADirectoryAndASpecialFileAreAllBadInput) {
  test::TempDir t;
  const std::string missing = (t.Path() / "missing.txt").string();
  for (const std::string& name : {missing, t.Path().string(), std::string("/dev/null")}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"view", name}, std::vector<std::string>{"--script", name}}) {
      const Result r = Fnrun(args);
      EXPECT_EQ(r.status, kBadInput) << args[0] << " " << name;
      ExpectOneCleanLine(r.err);
    }
  }
}

// A folder of mode 000: as root, in a child that drops to nobody first,
// since root reads it anyway.
TEST(Reasons, PermissionDeniedIsNotAMissingFile) {
  test::TempDir t;
  t.Write("NOX/A.TXT", "a\n");
  ::chmod(t.Path().c_str(), 0755);
  ASSERT_EQ(::chmod((t.Path() / "NOX").c_str(), 0), 0);
  const std::string file = (t.Path() / "NOX" / "A.TXT").string();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    if (::access(file.c_str(), R_OK) == 0) ::_exit(101);  // the folder is readable after all
    std::ostringstream out, err;
    const int view = Main({"--keys", "Esc", "view", file}, out, err);
    std::ostringstream out2, err2;
    const int script = Main({"--script", file}, out2, err2);
    const std::string said = err.str() + err2.str();
    ssize_t ignored = ::write(fds[1], said.data(), said.size());
    (void)ignored;
    ::_exit(view * 10 + script);
  }
  ::close(fds[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, n);
  ::close(fds[0]);
  int ws = 0;
  ::waitpid(child, &ws, 0);
  ::chmod((t.Path() / "NOX").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(ws));
  if (WEXITSTATUS(ws) >= 100) GTEST_SKIP() << "cannot take the permission away here";
  EXPECT_EQ(WEXITSTATUS(ws), kFailed * 10 + kFailed) << said;
  EXPECT_EQ(said, "fnrun: cannot view " + file + ": permission denied\n" +
                      "fnrun: cannot read the statement file " + file + ": permission denied\n");
}

fs::path Script(const test::TempDir& t, const std::string& text) {
  t.Write("RUN.TXT", text);
  return t.Path() / "RUN.TXT";
}

TEST(ScriptFile, LinesAreBoundedAndNamedByNumber) {
  test::TempDir t;
  const std::string longest = "@ 0,0 SAY \"" + std::string(kLongestScriptLine - 12, 'x') + "\"";
  ASSERT_EQ(longest.size(), kLongestScriptLine);
  const struct {
    std::string text;
    int status;
    std::string says;
  } cases[] = {
      {"DOSVER()\n" + longest + "\r\nDOSVER()", kOk, ""},
      {"DOSVER()\n" + longest + "x\nDOSVER()\n", kBadInput,
       "line 2: longer than " + std::to_string(kLongestScriptLine) + " characters"},
      {"DOSVER()\n\n" + std::string(1 << 20, 'y'), kBadInput, "line 3: longer than"},
      {"DOSVER()\nDOSVER(", kBadInput, "line 2: "},
      {std::string("DOSVER()\n\0\n", 11), kBadInput, "line 2: "},
  };
  for (const auto& c : cases) {
    const Result r = Fnrun({"--script", Script(t, c.text).string()});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == kOk) {
      EXPECT_EQ(r.out, "5\n5\n");
    } else {
      EXPECT_EQ(r.out, "") << "nothing runs before the whole file is checked";
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      ExpectOneCleanLine(r.err);
    }
  }
}

// Where the results go: nowhere, but each write samples the heap in use.
class HeapSampler : public std::streambuf {
 public:
  size_t writes = 0, least = SIZE_MAX, most = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    Sample();
    return n;
  }
  int_type overflow(int_type c) override {
    Sample();
    return traits_type::not_eof(c);
  }

 private:
  void Sample() {
    if (++writes < 1000) return;  // past what the first statements allocate once
    const size_t inUse = mallinfo2().uordblks;
    least = std::min(least, inUse);
    most = std::max(most, inUse);
  }
};

// A long file is read through a buffer of fixed size and run a statement at
// a time: the heap in use does not grow with the lines.
TEST(ScriptFile, AFileOfManyLinesRunsInFlatMemory) {
  test::TempDir t;
  {
    std::ofstream f(t.Path() / "MANY.TXT", std::ios::binary);
    for (int i = 0; i < 200000; ++i) f << "FNDOC(\"1" << i % 10 << "\")\n* a comment " << i << "\n";
  }
  HeapSampler sampler;
  std::ostream out(&sampler);
  std::ostringstream err;
  EXPECT_EQ(Main({"--script", (t.Path() / "MANY.TXT").string()}, out, err), kOk) << err.str();
  EXPECT_GE(sampler.writes, 200000u);
  EXPECT_LT(sampler.most - sampler.least, 64u * 1024) << "the run holds what it has read";
}

// Standard input stands in for a file with "-".
class StandardInput {
 public:
  explicit StandardInput(const fs::path& from) {
    saved_ = ::dup(STDIN_FILENO);
    const int fd = ::open(from.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~StandardInput() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(ScriptFile, DashReadsStandardInputForScriptAndView) {
  test::TempDir t;
  {
    StandardInput in(Script(t, "FNDOC(\"11\")\nKEYS Esc\nFNRDOC(\"CR\")\n"));
    const Result r = Fnrun({"--script", "-"});
    EXPECT_EQ(r.status, kOk) << r.err;
    EXPECT_EQ(r.out, "\"CR\"\n\"11\"\n");
  }
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  t.Write("PIPED.TXT", "piped in, line one\n");
  StandardInput in(t.Path() / "PIPED.TXT");
  const Result r = Fnrun({"--keys", "Esc", "--dump", "-", "view", "-"});
  EXPECT_EQ(r.status, kOk) << r.err;
  EXPECT_NE(r.out.find("piped in, line one"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("standard input"), std::string::npos) << "the title names it";
}

TEST(Outputs, AreWrittenAlsoWhenTheKeysRunOut) {
  if (ProgramRun::Table().Find("FNVIEW") == nullptr) GTEST_SKIP() << "FNVIEW is not built in";
  test::TempDir t;
  t.Write("R.TXT", "a report\n");
  const std::string dump = (t.Path() / "dump.txt").string();
  const std::string png = (t.Path() / "screen.png").string();
  const Result r = Fnrun({"--root", t.Path().string(), "--dump", dump, "--attrs", "-", "--png", png,
                          "@ 1,3 SAY \"Seen\"", "FNVIEW(\"R.TXT\")"});
  EXPECT_EQ(r.status, kNoMoreKeys);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  std::ifstream f(dump);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_NE(text.str().find("Seen"), std::string::npos);
  EXPECT_NE(text.str().find("a report"), std::string::npos) << "the viewer's page as it waited";
  EXPECT_EQ(Lines(r.out), 25) << "the attributes, a row a line";
  EXPECT_GT(fs::file_size(png), 0u);
}

// A stand-in that is not a terminal: its first Show fails as ncurses does
// without TERM.
class NoTerm : public host::FakeConsole {
 public:
  void Show(ModelPc&) override { throw host::TerminalError("cannot use this terminal (TERM=)"); }
};

TEST(Headless, WhyIsSaidOnceAndABadTermSuggestsHeadless) {
  Result r;
  {
    std::ostringstream out, err;
    r.status = Main({"@ 1,1 SAY \"x\"", "GRAPHICS()", "GRAPHICS()"}, out, err, nullptr,
                    "standard output is not a terminal");
    r.err = err.str();
  }
  EXPECT_EQ(r.status, kNoMoreKeys);
  EXPECT_EQ(r.err,
            "fnrun: running headless: standard output is not a terminal\n"
            "fnrun: a routine waits for a key and no key is left (give more with --keys)\n");
  std::ostringstream out, err;
  EXPECT_EQ(Main({"FNDOC(\"11\")"}, out, err, nullptr, "standard input is not a terminal"), kOk);
  EXPECT_EQ(err.str(), "") << "no routine needed the terminal";
  NoTerm term;
  std::ostringstream out2, err2;
  EXPECT_EQ(Main({"GRAPHICS()"}, out2, err2, &term), kFailed);
  EXPECT_EQ(err2.str(), "fnrun: cannot use this terminal (TERM=): run with --headless\n");
}

// The sound device is ALSA's "default" as a configuration of the test's own
// defines it: a file of the samples sent, or no device at all.
class AlsaDevice {
 public:
  AlsaDevice() {
    const char* was = std::getenv("ALSA_CONFIG_PATH");
    if (was != nullptr) saved_ = was;
    hadOne_ = was != nullptr;
  }
  ~AlsaDevice() {
    if (hadOne_) {
      ::setenv("ALSA_CONFIG_PATH", saved_.c_str(), 1);
    } else {
      ::unsetenv("ALSA_CONFIG_PATH");
    }
  }
  // Every sample sent goes to `samples`, raw.
  void IntoFile(const test::TempDir& t, const fs::path& samples) {
    Use(t, "pcm.!default {\n  type file\n  slave.pcm \"nothing\"\n  file \"" + samples.string() +
               "\"\n  format \"raw\"\n}\npcm.nothing { type null }\n");
  }
  void None(const test::TempDir& t) { Use(t, "# no devices\n"); }

 private:
  void Use(const test::TempDir& t, const std::string& text) {
    const std::string name = "alsa-" + std::to_string(configs_++) + ".conf";
    t.Write(name, text);
    ::setenv("ALSA_CONFIG_PATH", (t.Path() / name).c_str(), 1);
  }
  std::string saved_;
  bool hadOne_ = false;
  static inline int configs_ = 0;  // ALSA reads a configuration again when its name changes
};

#if __has_include(<alsa/asoundlib.h>)
constexpr bool kWithAlsa = true;
#else
constexpr bool kWithAlsa = false;
#endif

// On a terminal each tone sounds on the device, which is opened once for
// the run: it gets the very samples of the WAV file. Without a device each
// tone rings the bell; --quiet silences both.
TEST(Sound, TheDeviceGetsTheWavFilesSamplesAndQuietSilencesIt) {
  test::TempDir t;
  const fs::path samples = t.Path() / "device.raw", wav = t.Path() / "run.wav";
  // Back-to-back pitches: each new pitch starts its wave afresh, on the
  // device as in the file.
  const std::vector<std::string> tones = {"SOUND(440,20)", "SOUND(523,10)", "SOUND(440,20)",
                                          "SOUND(0,3)", "SOUND(440,7)"};
  const struct {
    bool device, quiet;
    int bells;
  } cases[] = {
      {true, false, kWithAlsa ? 0 : 4},
      {true, true, 0},
      {false, false, 4},  // the silence rings no bell
      {false, true, 0},
  };
  for (const auto& c : cases) {
    AlsaDevice alsa;
    fs::remove(samples);
    if (c.device) {
      alsa.IntoFile(t, samples);
    } else {
      alsa.None(t);
    }
    std::vector<std::string> args = {"--wav", wav.string()};
    if (c.quiet) args.push_back("--quiet");
    args.insert(args.end(), tones.begin(), tones.end());
    host::FakeConsole console;
    const Result r = Fnrun(args, &console);
    ASSERT_EQ(r.status, kOk) << r.err;
    EXPECT_EQ(console.bells, c.bells) << "device " << c.device << " quiet " << c.quiet;
    const std::string written = test::ReadFile(wav);
    ASSERT_GT(written.size(), 44u);
    const std::string sent = test::ReadFile(samples);
    if (c.device && !c.quiet && kWithAlsa) {
      // The device is sent whole samples as the tones go, the file rounds
      // the run's length once: at most the last sample is not sent.
      EXPECT_LE(written.size() - 44 - sent.size(), 2u) << sent.size();
      EXPECT_GT(sent.size(), 5000u);
      EXPECT_TRUE(sent == written.substr(44, sent.size()))
          << "the device's samples differ from the WAV file's";
    } else {
      EXPECT_EQ(sent, "") << "device " << c.device << " quiet " << c.quiet;
    }
  }
}

}  // namespace
}  // namespace fn::fnrun
