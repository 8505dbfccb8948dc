// SPDX-License-Identifier: MIT
#include "host/terminfo_posix.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include <curses.h>
#include <term.h>

namespace fn::host {

namespace {
const char* String(const char* name) {
  const char* s = tigetstr(name);
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// tputs hands its bytes to a function of one character: they are
// gathered here, so that the writer sends them with the rest of an update.
thread_local std::string* gGathered = nullptr;

// Cursor moves kept for places up to these.
constexpr int kCachedRows = 100;
constexpr int kCachedColumns = 300;

int Gather(int c) {
  gGathered->push_back(static_cast<char>(c));
  return c;
}

// A control string as the terminal takes it: its padding ("$<5>") turned
// into the pad characters the line's speed asks for, or into nothing, by
// tputs; never sent as text.
std::string Padded(const char* s) {
  std::string out;
  if (s == nullptr) return out;
  gGathered = &out;
  tputs(s, 1, Gather);
  gGathered = nullptr;
  return out;
}

std::string Text(const char* name) { return Padded(String(name)); }

// A parametrised string with its numbers filled in; empty when the
// terminal has none.
std::string With(const char* capability, int a, int b = 0) {
  if (capability == nullptr) return {};
  return Padded(tiparm(capability, a, b));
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
  if (inUse == nullptr) {
    del_curterm(cur_term);
    set_curterm(nullptr);
  }
  return has;
}

std::optional<std::string> TerminalUnusable() {
  int found = 0;  // setupterm's reason, unused: the message is the same
  if (setupterm(nullptr, STDOUT_FILENO, &found) == OK) {
    del_curterm(cur_term);
    set_curterm(nullptr);
    return std::nullopt;
  }
  const char* term = std::getenv("TERM");
  return std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")";
}

TermStrings TerminfoStrings() {
  TermStrings t;
  const char* cup = String("cup");
  const char* setaf = String("setaf");
  const char* setab = String("setab");
  const int colours = tigetnum("colors");
  t.colours = setaf != nullptr && setab != nullptr && colours > 0 ? colours : 0;
  // An update moves the cursor to many of the same places: each place's
  // string is worked out (tiparm, tputs) once.
  auto moves = std::make_shared<std::unordered_map<int, std::string>>();
  t.move = [cup, moves](int row, int column) {
    if (row < 0 || column < 0 || row >= kCachedRows || column >= kCachedColumns)
      return With(cup, row, column);
    const int key = row * kCachedColumns + column;
    auto found = moves->find(key);
    if (found == moves->end()) found = moves->emplace(key, With(cup, row, column)).first;
    return found->second;
  };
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
