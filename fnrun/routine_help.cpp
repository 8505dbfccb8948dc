// SPDX-License-Identifier: MIT
#include "fnrun/routine_help.h"

#include "fnrun/messages.h"
#include "program/program_run.h"

namespace fn::fnrun {

namespace {

// Text as roff prints it: backslashes and dashes escaped, and no line that
// starts with a control character.
std::string Roff(const char* text) {
  std::string s;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\\') {
      s += "\\e";
    } else if (*p == '-') {
      s += "\\-";
    } else {
      s += *p;
    }
  }
  // The zero-width \& keeps roff from reading the first character as a request: ".5" becomes
  // "\&.5".
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) s.insert(0, "\\&");
  return s;
}

// "(row, col)" with each parameter in italics, as a man page writes them.
std::string RoffParameters(const char* parameters) {
  std::string s, name;
  // Wraps the name gathered so far in italics. With none gathered it adds nothing, so the space
  // after a comma makes no empty font change.
  auto flush = [&] {
    if (!name.empty()) s += "\\fI" + Roff(name.c_str()) + "\\fR";
    name.clear();
  };
  for (const char* p = parameters; *p != '\0'; ++p) {
    if (*p == '(' || *p == ')' || *p == ',' || *p == ' ') {
      flush();
      s += *p;
    } else {
      name += *p;
    }
  }
  // A name that runs to the end of the text has no delimiter to flush it.
  flush();
  return s;
}

}  // namespace

std::string RoutineList() {
  std::string s;
  for (const Routine* r : ProgramRun::Table().All()) {
    std::string call = std::string("  ") + r->name + r->about->parameters;
    // A call of 23 characters is padded to 24, so a space is left before the help; one of 24 or
    // more puts the help on the next line, at the same column.
    if (call.size() < 24) {
      call.resize(24, ' ');
    } else {
      call += "\n" + std::string(24, ' ');
    }
    s += call + r->about->help + '\n';
  }
  return s;
}

std::string RoutineManEntries() {
  std::string s;
  for (const Routine* r : ProgramRun::Table().All()) {
    // .B makes its whole line bold, so \fR ends that before the parameters.
    s += ".TP\n.B " + Roff(r->name) + "\\fR" + RoffParameters(r->about->parameters) + "\n";
    s += Roff(r->about->help) + "\n";
  }
  return s;
}

std::string ExitStatusManEntries() {
  std::string s;
  size_t count = 0;
  const ExitStatus* statuses = ExitStatuses(&count);
  for (size_t i = 0; i < count; ++i) {
    std::string meaning = statuses[i].meaning;
    // Only an ASCII small letter is raised: 'u' (117) less 32 is 'U' (85).
    if (!meaning.empty() && meaning[0] >= 'a' && meaning[0] <= 'z') meaning[0] -= 'a' - 'A';
    s += ".IP " + std::to_string(statuses[i].status) + "\n" + Roff(meaning.c_str()) + ".\n";
  }
  return s;
}

}  // namespace fn::fnrun
