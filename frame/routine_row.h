// SPDX-License-Identifier: MIT
#pragma once
// A routine's row in the table, written next to the routine's own code:
// the name the application calls it by, the member of its subsystem's
// class that is the routine (in the plain or the reference form), and what
// the tools tell and check of it: its parameters and answer for fnrun's
// help and the manual page, and the facts the fuzz targets hold it to.
// Each subsystem lists its rows in a specialisation of Routines<Class>:
//
//   template <> struct Routines<DocCodes> {
//     static constexpr RoutineRow<DocCodes> rows[] = {
//         {"FNDOC", &DocCodes::FNDOC,
//          {"(code)", "its voucher type, \"  \" for none", Answer::Text(2, 2)}},
//     };
//   };
//
// The rows are constant data, freestanding as the routines are.
#include <stdint.h>

#include "frame/runtime.h"

namespace fn {

// What every answer of a routine is, whatever it is given: its kind, and
// for a text its length from low to high, for a number its value.
struct Answer {
  enum class Kind : uint8_t { Nil, Text, Number, Logical };
  Kind kind;
  int32_t low = 0, high = 0;

  static constexpr Answer Nil() { return {Kind::Nil}; }
  static constexpr Answer Logical() { return {Kind::Logical}; }
  static constexpr Answer Text(int32_t shortest, int32_t longest) {
    return {Kind::Text, shortest, longest};
  }
  static constexpr Answer Number(int32_t least, int32_t most) { return {Kind::Number, least, most}; }
};

// The memory a routine may touch, beyond what its BIOS and DOS requests do.
enum class Reach : uint8_t {
  Nothing,
  PageCharacters,  // reads the character bytes of the text page
  Page,            // reads and writes the text page
  Cga,             // writes mode 4's 16384 bytes
  Viewer,          // reads the BIOS mode and columns, writes its window
};

// The parameters it documents, by kind and range.
enum class Takes : uint8_t {
  Name,      // nothing, or one text: a file's or directory's name, a code
  Position,  // row, column
  Window,    // top, left, bottom, right, action letter
  Scroll,    // direction letter, top, bottom, lines
  Tone,      // pitch, length
  Handles,   // a handle count
};

struct RoutineAbout {
  const char* parameters;  // as a call writes them: "(row, col)"
  const char* help;        // a line of help: what it answers
  Answer answers;          // what every answer is, whatever it is given
  Reach reach = Reach::Nothing;
  Takes takes = Takes::Name;
  bool showsFiles = false;  // shows a file's text on the screen
};

template <class Subsystem>
struct RoutineRow {
  using PlainMember = void (Subsystem::*)(RunTime&);
  using ReferenceMember = void (Subsystem::*)(const RefParam* params, int count);

  constexpr RoutineRow(const char* n, PlainMember m, RoutineAbout a)
      : name(n), plain(m), about(a) {}
  constexpr RoutineRow(const char* n, ReferenceMember m, RoutineAbout a)
      : name(n), referenceForm(true), reference(m), about(a) {}

  const char* name;  // upper case; the table takes up to RoutineTable::kLongestName
  bool referenceForm = false;
  PlainMember plain = nullptr;
  ReferenceMember reference = nullptr;
  RoutineAbout about;
};

template <class Subsystem>
struct Routines;

}  // namespace fn
