// SPDX-License-Identifier: MIT
#pragma once
// The statement language that fnrun and FNRUN.COM both read, one line at
// a time, without the heap:
//   NAME(ARGS)            calls a routine with literal arguments
//   @ ROW, COL SAY "TEXT" [COLOR "FG/BG"]
//                         writes TEXT on the page, in attribute 07h or in
//                         the first pair of a Clipper colour string
// and in a statement file also
//   KEYS K1 K2 ...        adds keys to those typed from then on
//   DUMP, ATTRS           print the page, or its attribute bytes
//   blank lines, and lines whose first non-blank character is *, skipped.
// Literals: "text" or 'text', 12, -3, 4.5, .T., .F., NIL (any case); an
// argument left out is NIL. A text's UTF-8 characters become their code
// page 437 codes; other bytes, NUL included, are taken as they are.
// A colour string is Clipper's: pairs FG/BG split by commas, of which SAY
// takes the first; a side is a number 0-15 or the letters N, B, G, R, W
// (BG, GR, RB ...), + (bright) and * (blink) stand anywhere in a pair, and
// a side left out is N.
#include <stddef.h>
#include <stdint.h>

#include "platform/pc.h"
#include "statement/value.h"

namespace fn::statement {

constexpr size_t kMaxLine = 255;  // characters of a line, its end not counted
constexpr int kMaxArgs = 16;
constexpr int kMaxKeys = 128;  // more than a line can name

// The routines a call may name.
class Names {
 public:
  // The routine of that name (any case), or null.
  virtual const void* Find(const char* name, size_t length) const = 0;

 protected:
  ~Names() = default;
};

enum class StatementKind : uint8_t { Skip, Call, Say, Keys, Dump, Attrs };

// What is wrong with a line; `Fault::None` when nothing is.
enum class Fault : uint8_t {
  None,
  LineTooLong,
  NotAStatement,     // neither NAME(ARGS) nor @ ROW, COL SAY "TEXT"
  UnknownRoutine,    // detail: the name
  Unterminated,      // a string without its closing quote
  NotALiteral,       // detail: the text
  TooManyArguments,  // more than kMaxArgs
  ExpectedComma,     // neither ',' nor ')' after an argument
  TextAfterCall,     // something after the closing ')'
  BadSay,            // @ without whole-number ROW, COL and a text
  TextAfterSay,      // detail: what follows SAY's text, not a COLOR clause
  BadColor,          // detail: what follows COLOR
  TextAfterWord,     // detail: DUMP or ATTRS
  UnknownKey,        // detail: the key name
};

// A line's fault in a few words, for a message.
const char* Describe(Fault fault);

struct Statement {
  StatementKind kind = StatementKind::Skip;
  // Call: what Names found, and the arguments.
  const void* routine = nullptr;
  Literal args[kMaxArgs];
  int count = 0;
  // Say: where, the text and its attribute byte.
  int row = 0, column = 0;
  Literal text;
  uint8_t attribute = 0x07;
  // Keys.
  Key keys[kMaxKeys];
  int keyCount = 0;
  // What went wrong, and the piece of the line it names (may be empty).
  Fault fault = Fault::None;
  const char* detail = nullptr;
  size_t detailLength = 0;
  // The literals' characters, each ending in a NUL.
  char texts[kMaxLine + 1 + kMaxArgs];
  size_t used = 0;
};

enum class LineOf : uint8_t {
  Statement,    // one statement: a call or @ SAY only
  File,         // a line of a statement file
  FirstOfFile,  // its first line, where a UTF-8 byte-order mark is skipped
};

// Reads one line, without its LF; a CR at its end is dropped. Gives false,
// with st->fault set, when the line is not a statement. The statement's
// literals point into st and into nothing else.
bool ReadLine(const char* line, size_t length, LineOf of, const Names& names, Statement* st);

// Reads one literal, its text taken whole (no blanks around it), into
// st->args[0]; false with st->fault set when it is none.
bool ReadLiteral(const char* text, size_t length, Statement* st);

}  // namespace fn::statement
