// SPDX-License-Identifier: MIT
#include "fuzz/routine_facts.h"

#include <cstdio>
#include <cstdlib>

namespace fn::fuzz {

// The reference returned is the routine's own row, not a copy. A row without facts aborts here
// with the routine's name, so callers need no null check.
const RoutineAbout& FactsOf(const Routine& routine) {
  if (routine.about == nullptr) {
    std::fprintf(stderr, "fuzz: %s has no row's facts\n", routine.name);
    std::abort();
  }
  return *routine.about;
}

// The kind must match first; low and high then bound a text's length in bytes or an integer's
// value, both ends included. With low 0 and high 80, a text of 80 bytes passes and one of 81 does
// not.
bool Allowed(const RoutineAbout& facts, const Value& answer) {
  const Answer& a = facts.answers;
  switch (a.kind) {
    case Answer::Kind::Nil:
      return answer.kind == Value::Kind::Nil;
    case Answer::Kind::Logical:
      return answer.kind == Value::Kind::Logical;
    case Answer::Kind::Text: {
      if (answer.kind != Value::Kind::Character) return false;
      const auto n = static_cast<int64_t>(answer.text.size());
      return a.low <= n && n <= a.high;
    }
    case Answer::Kind::Number:
      return answer.kind == Value::Kind::Integer && a.low <= answer.integer &&
             answer.integer <= a.high;
  }
  return false;
}

// Worded as the complaint itself, from the same kinds and bounds Allowed tests, so the two must
// change together.
std::string Expected(const RoutineAbout& facts) {
  const Answer& a = facts.answers;
  switch (a.kind) {
    case Answer::Kind::Nil:
      return "not NIL";
    case Answer::Kind::Logical:
      return "not a logical";
    case Answer::Kind::Text:
      return "not a text of " + std::to_string(a.low) + " to " + std::to_string(a.high) +
             " characters";
    case Answer::Kind::Number:
      return "not a whole number from " + std::to_string(a.low) + " to " + std::to_string(a.high);
  }
  return "";
}

}  // namespace fn::fuzz
