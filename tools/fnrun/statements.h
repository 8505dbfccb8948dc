#pragma once
// fnrun's statements: calls of routines by name with literal arguments, and
// the application's @ ROW, COL SAY "TEXT".
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frame/table.h"
#include "frame/value.h"

namespace fn::fnrun {

struct CallStatement {
  const Routine* routine;
  std::vector<Value> args;
};

struct SayStatement {
  int row;
  int column;
  std::string text;
};

using Statement = std::variant<CallStatement, SayStatement>;

// Parses one statement against the routine table; on failure gives nullopt
// and one line saying what is wrong.
std::optional<Statement> ParseStatement(const std::string& text, const RoutineTable& table,
                                        std::string* error);

// One literal of the language: "text" or 'text', 12, -3, 4.5, .T., .F., NIL.
// A text's UTF-8 characters become their code page 437 codes, so "╔═╗"
// typed on a terminal is the PC's frame; other bytes are taken as they are.
std::optional<Value> ParseLiteral(const std::string& text, std::string* error);

}  // namespace fn::fnrun
