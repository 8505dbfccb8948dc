// SPDX-License-Identifier: MIT
#include "fuzz/routine_facts.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/pc.h"
#include "program/program_run.h"

namespace fn::fuzz {

namespace {

using K = Value::Kind;
// Holds the limits each routine's answers must keep to and checks answers against them. FactsOf
// leads from a routine's table entry to its row, and Allowed compares an answer with that row;
// CallChecked in the harness hands the row to the strict PC before the call and tests the answer
// after it. A routine without a row yields null, which Allowed accepts. kAny fills both bounds in
// rows whose kind has no range, where they are not read.
constexpr int64_t kAny = 0;

// clang-format off
constexpr RoutineFacts kFacts[] = {
    {"FNDOC",    K::Character, 2, 2, "not two characters",         Reach::Nothing,        Shape::Name,     false},
    {"FNRDOC",   K::Character, 2, 2, "not two characters",         Reach::Nothing,        Shape::Name,     false},
    {"FNREV",    K::Character, 2, 2, "not two characters",         Reach::Nothing,        Shape::Name,     false},
    {"FNLDDOC",  K::Character, 0, 2, "more than two characters",   Reach::Nothing,        Shape::Name,     false},
    {"FNIL",     K::Integer,   0, kPageCells, "not a count of page cells", Reach::PageCharacters, Shape::Position, false},
    {"FNDEFGET", K::Character, 0, 6, "more than six characters",   Reach::PageCharacters, Shape::Position, false},
    {"FNCURCHR", K::Character, 0, 1, "more than one character",    Reach::PageCharacters, Shape::Position, false},
    {"FNCSCAN1", K::Integer,   0, 255, "not a byte",               Reach::Nothing,        Shape::Name,     false},
    {"FNCSCAN2", K::Integer,   0, 255, "not a byte",               Reach::Nothing,        Shape::Name,     false},
    {"FNWINDOW", K::Nil,       kAny, kAny, "not NIL",              Reach::Page,           Shape::Window,   false},
    {"FNSCROLL", K::Nil,       kAny, kAny, "not NIL",              Reach::Page,           Shape::Scroll,   false},
    {"GRAPHICS", K::Nil,       kAny, kAny, "not NIL",              Reach::Cga,            Shape::Name,     false},
    {"FNVIEW",   K::Logical,   kAny, kAny, "not a logical",        Reach::Viewer,         Shape::Name,     true},
    {"DOSVER",   K::Integer,   -32768, 32767, "not a 16-bit number", Reach::Nothing,      Shape::Name,     false},
    {"CPU",      K::Integer,   0, 3, "not a processor class",      Reach::Nothing,        Shape::Name,     false},
    {"FNLANNUM", K::Integer,   0, 255, "not a byte",               Reach::Nothing,        Shape::Name,     false},
    {"FNFILES",  K::Integer,   0, 255, "not a byte",               Reach::Nothing,        Shape::Handles,  false},
    {"FNCHDIR",  K::Logical,   kAny, kAny, "not a logical",        Reach::Nothing,        Shape::Name,     false},
    {"FNMKDIR",  K::Logical,   kAny, kAny, "not a logical",        Reach::Nothing,        Shape::Name,     false},
    {"FNRMDIR",  K::Logical,   kAny, kAny, "not a logical",        Reach::Nothing,        Shape::Name,     false},
    {"SOUND",    K::Nil,       kAny, kAny, "not NIL",              Reach::Nothing,        Shape::Tone,     false},
    {"FNMRESET", K::Logical,   kAny, kAny, "not a logical",        Reach::Nothing,        Shape::Name,     false},
};
// clang-format on

}  // namespace

// The map is keyed by address, so the caller must pass the entry that ProgramRun::Table() holds; a
// copy of it would seem to have no row.
const RoutineFacts* FactsOf(const Routine& routine) {
  // Each routine's row found once, by the table's own entry.
  static const auto* const byRoutine = [] {
    // Never deleted, so it stays usable while other statics are destroyed at exit; the static
    // pointer keeps it reachable.
    auto* map = new std::unordered_map<const Routine*, const RoutineFacts*>;
    for (const RoutineFacts& f : kFacts) {
      const Routine* r = ProgramRun::Table().Find(f.name);
      // A misspelt name must stop the run: its routine would otherwise count as having no row and
      // go unchecked.
      if (r == nullptr) {
        std::fprintf(stderr, "fuzz: a row of routine_facts.cpp names no routine: %s\n", f.name);
        std::abort();
      }
      (*map)[r] = &f;
    }
    return map;
  }();
  const auto it = byRoutine->find(&routine);
  return it == byRoutine->end() ? nullptr : it->second;
}

bool Allowed(const RoutineFacts* facts, const Value& answer) {
  if (facts == nullptr) return true;
  // The kind comes first, as the bounds mean a length for one kind and a value for another.
  if (answer.kind != facts->answer) return false;
  if (answer.kind == K::Character) {
    // The length is in bytes, NULs included: for FNDOC, with bounds 2 and 2, "AB" passes and "A"
    // does not. The cast to a signed type matches the bounds' own.
    const auto n = static_cast<int64_t>(answer.text.size());
    return facts->low <= n && n <= facts->high;
  }
  // Both ends are allowed: DOSVER may answer -32768 or 32767, but not 32768.
  if (answer.kind == K::Integer)
    return facts->low <= answer.integer && answer.integer <= facts->high;
  // For the remaining kinds a matching kind is enough; comparing with kAny's zeros would say
  // nothing about them.
  return true;
}

}  // namespace fn::fuzz
