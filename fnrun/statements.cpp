// SPDX-License-Identifier: MIT
#include "fnrun/statements.h"

#include <memory>

#include "program/program_run.h"
#include "statement/reader.h"
#include "fnrun/keys.h"
#include "fnrun/suggest.h"

namespace fn::fnrun {

namespace {

using statement::Fault;
using statement::LineOf;
using statement::StatementKind;

// The routine table as the reader looks names up.
class TableNames final : public statement::Names {
 public:
  explicit TableNames(const RoutineTable& table) : table_(table) {}
  // The untyped pointer given here comes back as the read statement's routine, and Convert casts
  // it to const Routine*, so it must stay a Routine pointer.
  const void* Find(const char* name, size_t length) const override {
    return table_.Find(std::string_view(name, length));
  }

 private:
  // Held by reference, so the table must outlive this adapter.
  const RoutineTable& table_;
};

// Changes only a to z; digits, punctuation and bytes above 7Fh pass through whatever the locale.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Value ValueOf(const statement::Literal& l) {
  switch (l.kind) {
    case Value::Kind::Nil:
      return Value::Nil();
    case Value::Kind::Character:
      return Value::Character(std::string(l.text, l.length));
    case Value::Kind::Integer:
      return Value::Integer(l.integer);
    case Value::Kind::Floating:
      return Value::Floating(l.floating);
    case Value::Kind::Logical:
      return Value::Logical(l.logical);
  }
  return Value::Nil();
}

// The views borrow the routines' names only until DidYouMean has built its own string.
std::string NearestRoutines(const std::string& name) {
  std::vector<std::string_view> names;
  for (const Routine* r : ProgramRun::Table().All()) names.emplace_back(r->name);
  return DidYouMean(name, names);
}

// A bare name where a literal stands is most likely a text without quotes.
std::string QuoteHint(const std::string& text) {
  // A text that already opens with a quote gets no hint, since missing quotes are not its trouble:
  // REPORT.TXT is hinted, "REPORT.TXT without its closing quote is not.
  if (text.empty() || text[0] == '"' || text[0] == '\'') return "";
  return " (a text is written in quotes: \"" + text + "\")";
}

// One line saying what is wrong with `text`.
std::string Message(const statement::Statement& st, const std::string& text) {
  const std::string detail(st.detail == nullptr ? "" : st.detail, st.detailLength);
  const std::string what = statement::Describe(st.fault);
  switch (st.fault) {
    case Fault::LineTooLong:
      return what;
    // The name is folded to capitals before it is shown and compared, while the quoted statement
    // stays as typed: fnza(1) gives "unknown routine FNZA in: fnza(1)".
    case Fault::UnknownRoutine:
      return "unknown routine " + Upper(detail) + NearestRoutines(Upper(detail)) + " in: " + text;
    case Fault::NotALiteral:
      return "not a literal: " + detail + QuoteHint(detail);
    case Fault::TextAfterWord:
      return "unexpected text after " + Upper(detail) + ": " + text;
    case Fault::UnknownKey:
      return "unknown key name " + detail + KeySuggestion(detail);
    case Fault::NotAStatement:
    case Fault::BadSay:
      return what + ": " + text;
    default:
      return what + " in: " + text;
  }
}

// Copies a successfully read statement into the variant that callers keep. An empty result means
// there is nothing to run, not that reading failed.
std::optional<Statement> Convert(const statement::Statement& st) {
  switch (st.kind) {
    case StatementKind::Skip:
      return std::nullopt;
    case StatementKind::Call: {
      // Undoes the loss of type in TableNames::Find, which supplied this pointer.
      CallStatement call{static_cast<const Routine*>(st.routine), {}};
      for (int i = 0; i < st.count; ++i) call.args.push_back(ValueOf(st.args[i]));
      return call;
    }
    case StatementKind::Say:
      return SayStatement{st.row, st.column, std::string(st.text.text, st.text.length),
                          st.attribute};
    case StatementKind::Keys:
      return KeysStatement{std::vector<Key>(st.keys, st.keys + st.keyCount)};
    case StatementKind::Dump:
    case StatementKind::Attrs:
      return PageStatement{st.kind == StatementKind::Attrs};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Value> ParseLiteral(const std::string& text, std::string* error) {
  auto st = std::make_unique<statement::Statement>();
  if (!statement::ReadLiteral(text.data(), text.size(), st.get())) {
    *error = st->fault == Fault::LineTooLong
                 ? std::string(statement::Describe(st->fault))
                 : "not a literal: " + (text.empty() ? std::string("(nothing)") : text) +
                       QuoteHint(text);
    return std::nullopt;
  }
  // On success the reader leaves the single literal in the first argument slot.
  return ValueOf(st->args[0]);
}

std::optional<Statement> ParseStatement(const std::string& text, const RoutineTable& table,
                                        std::string* error) {
  auto st = std::make_unique<statement::Statement>();
  // The temporary TableNames lives until the end of this full expression, so it outlasts the call
  // that uses it.
  if (!statement::ReadLine(text.data(), text.size(), LineOf::Statement, TableNames(table),
                           st.get())) {
    *error = st->fault == Fault::LineTooLong ? "statement longer than 255 characters"
                                             : Message(*st, text);
    return std::nullopt;
  }
  return Convert(*st);
}

// On success only *st is written, on failure only *error; the result alone tells a skipped line
// from a bad one.
bool ParseScriptLine(std::string_view line, bool first, const RoutineTable& table,
                     std::optional<Statement>* st, std::string* error) {
  auto read = std::make_unique<statement::Statement>();
  if (!statement::ReadLine(line.data(), line.size(), first ? LineOf::FirstOfFile : LineOf::File,
                           TableNames(table), read.get())) {
    std::string text(line);
    // The reader was given the CR of a CR LF ending; only the copy quoted in the message drops it.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    *error = Message(*read, text);
    return false;
  }
  *st = Convert(*read);
  return true;
}

// All or nothing: the first bad line discards the statements gathered before it.
std::optional<std::vector<Statement>> ParseScript(const std::string& text,
                                                  const RoutineTable& table, std::string* error) {
  const TableNames names(table);
  // One buffer serves each line in turn, which works because Convert copies texts, arguments and
  // keys out before the next read.
  auto st = std::make_unique<statement::Statement>();
  std::vector<Statement> statements;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    // The last line may lack its LF.
    if (end == std::string::npos) end = text.size();
    const LineOf of = number == 1 ? LineOf::FirstOfFile : LineOf::File;
    if (!statement::ReadLine(text.data() + start, end - start, of, names, st.get())) {
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      *error = "line " + std::to_string(number) + ": " + Message(*st, line);
      return std::nullopt;
    }
    // Blank lines and comments add nothing here but still advance number, so errors name the line
    // as an editor counts it.
    if (auto s = Convert(*st)) statements.push_back(std::move(*s));
    start = end + 1;
  }
  return statements;
}

}  // namespace fn::fnrun
