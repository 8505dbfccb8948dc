// SPDX-License-Identifier: MIT
#pragma once
// A routine's row in the table, written next to the routine's own code:
// the name the application calls it by and the member of its subsystem's
// class that is the routine, in the plain or the reference form.
// Each subsystem lists its rows in a specialisation of Routines<Class>:
//
//   template <> struct Routines<DocCodes> {
//     static constexpr RoutineRow<DocCodes> rows[] = {
//         {"FNDOC", &DocCodes::FNDOC},
//     };
//   };
#include "frame/runtime.h"

namespace fn {

template <class Subsystem>
struct RoutineRow {
  using PlainMember = void (Subsystem::*)(RunTime&);
  using ReferenceMember = void (Subsystem::*)(const RefParam* params, int count);

  constexpr RoutineRow(const char* n, PlainMember m) : name(n), plain(m) {}
  constexpr RoutineRow(const char* n, ReferenceMember m)
      : name(n), referenceForm(true), reference(m) {}

  const char* name;  // upper case; the table takes up to RoutineTable::kLongestName
  bool referenceForm = false;
  PlainMember plain = nullptr;
  ReferenceMember reference = nullptr;
};

template <class Subsystem>
struct Routines;

}  // namespace fn
