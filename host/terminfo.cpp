/*
 * Looks up control strings in the terminal description and packs them for a writer.
 * TerminfoHasString loads a description for its one question when none is in use. TerminfoStrings
 * loads none, so a terminal must be set up before it is called.
 */
#include "host/terminfo.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace fn::host {

namespace {
// tigetstr gives -1 for a name that is no string capability and null for one the terminal lacks;
// both become null here.
const char* String(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

std::string Text(const char* name) {
  const char* s = String(name);
  return s == nullptr ? std::string() : std::string(s);
}

// A parametrised string with its numbers filled in; empty when the
// terminal has none.
std::string With(const char* capability, int a, int b = 0) {
  if (capability == nullptr) return {};
  const char* s = tiparm(capability, a, b);
  return s == nullptr ? std::string() : std::string(s);
}
}  // namespace

bool TerminfoHasString(const char* name) {
  TERMINAL* const inUse = cur_term;
  if (inUse == nullptr) {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  }
  char* s = tigetstr(name);
  const bool has = s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0';
  // Only a description loaded here is freed; one already in use is left alone.
  if (inUse == nullptr) {
    del_curterm(cur_term);
    set_curterm(nullptr);
  }
  return has;
}

TermStrings TerminfoStrings() {
  TermStrings t;
  const char* cup = String("cup");
  const char* setaf = String("setaf");
  const char* setab = String("setab");
  const int colours = tigetnum("colors");
  t.colours = setaf != nullptr && setab != nullptr && colours > 0 ? colours : 0;
  // The functions keep pointers into the loaded description, so they must not be called after it
  // is freed.
  t.move = [cup](int row, int column) { return With(cup, row, column); };
  if (t.colours > 0) {
    t.foreground = [setaf](int colour) { return With(setaf, colour); };
    t.background = [setab](int colour) { return With(setab, colour); };
  }
  t.normal = Text("sgr0");
  t.bold = Text("bold");
  t.underline = Text("smul");
  t.reverse = Text("rev");
  t.hideCursor = Text("civis");
  t.showCursor = Text("cnorm");
  return t;
}

}  // namespace fn::host
