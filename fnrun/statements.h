// SPDX-License-Identifier: MIT
#pragma once
// fnrun's statements: calls of routines by name with literal arguments, and
// the application's @ ROW, COL SAY "TEXT" [COLOR "FG/BG"]. Read by statement/reader.h, as
// FNRUN.COM reads them; a line holds at most 255 characters.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/table.h"
#include "frame/value.h"
#include "platform/pc.h"

namespace fn::fnrun {

struct CallStatement {
  const Routine* routine;
  std::vector<Value> args;
};

struct SayStatement {
  int row;
  int column;
  std::string text;
  uint8_t attribute = 0x07;  // from COLOR "FG/BG"
};

// Statement files only: KEYS adds keys to those typed from then on; DUMP
// and ATTRS print the text page or its attribute bytes.
struct KeysStatement {
  std::vector<Key> keys;
};

struct PageStatement {
  bool attributes;
};

using Statement = std::variant<CallStatement, SayStatement, KeysStatement, PageStatement>;

// Parses one statement against the routine table; on failure gives nullopt
// and one line saying what is wrong.
std::optional<Statement> ParseStatement(const std::string& text, const RoutineTable& table,
                                        std::string* error);

// A statement file: one statement a line (LF or CR LF), blank lines and
// lines whose first non-blank character is * skipped, and besides the
// statements above KEYS K1 K2 ..., DUMP and ATTRS; a UTF-8 byte-order mark
// in front of the first line is skipped. On failure gives nullopt
// and one line naming the file's line and what is wrong with it.
std::optional<std::vector<Statement>> ParseScript(const std::string& text,
                                                  const RoutineTable& table, std::string* error);

// One line of a statement file: true with no statement for a blank line or
// a comment; false with one line saying what is wrong.
bool ParseScriptLine(std::string line, const RoutineTable& table, std::optional<Statement>* st,
                     std::string* error);

// One line of a statement file (the first may begin with a UTF-8 byte-order
// mark): true with no statement for a blank line or a comment; false with
// one line saying what is wrong.
bool ParseScriptLine(std::string_view line, bool first, const RoutineTable& table,
                     std::optional<Statement>* st, std::string* error);

// One literal of the language: "text" or 'text', 12, -3, 4.5, .T., .F., NIL.
// A text's UTF-8 characters become their code page 437 codes, so "╔═╗"
// typed on a terminal is the PC's box drawing; other bytes are taken as they are.
std::optional<Value> ParseLiteral(const std::string& text, std::string* error);

}  // namespace fn::fnrun
