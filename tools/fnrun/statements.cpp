/*
 * Turns statement text into typed statements, either one at a time or as a script of lines. A
 * script line goes through ParseScriptLine, which handles DUMP, ATTRS and KEYS itself and passes
 * the others to ParseStatement; there a Cursor walks the text and ParseLiteral converts each
 * argument. Nothing is executed here, though routine names are looked up in the table. Failure is
 * an empty result, or false, with the reason in `error`.
 */
#include "tools/fnrun/statements.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/cp437.h"
#include "tools/fnrun/keys.h"
#include "tools/fnrun/suggest.h"

namespace fn::fnrun {

namespace {

// A reading position that only moves forward over a text it does not own, so the string must
// outlive it. Take, Identifier, LiteralText and AtEnd skip blanks first; Peek and Rest look at the
// exact position.
class Cursor {
 public:
  explicit Cursor(const std::string& s) : s_(s) {}
  void SkipBlanks() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool AtEnd() {
    SkipBlanks();
    return i_ >= s_.size();
  }
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  // Blanks are consumed even when the character does not match, which is harmless to callers that
  // try another character next.
  bool Take(char c) {
    SkipBlanks();
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // May return an empty string, or a name that begins with a digit; ParseStatement refuses both.
  std::string Identifier() {
    SkipBlanks();
    size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
      ++i_;
    return s_.substr(start, i_ - start);
  }
  // A literal's text: a quoted string, or everything up to a ',' or ')'.
  std::optional<std::string> LiteralText(std::string* error) {
    SkipBlanks();
    size_t start = i_;
    if (Peek() == '"' || Peek() == '\'') {
      // The string ends at the next quote of the same kind. There is no escape, but the other kind
      // may appear inside, as in \"it's\", and commas or brackets inside do not end the argument.
      const char q = Peek();
      size_t end = s_.find(q, i_ + 1);
      if (end == std::string::npos) {
        *error = "unterminated string in: " + s_;
        return std::nullopt;
      }
      // The quotes stay in the result, so ParseLiteral can tell the text \"12\" from the number
      // 12, and an empty string from an argument left out.
      i_ = end + 1;
      return s_.substr(start, i_ - start);
    }
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ')') ++i_;
    std::string t = s_.substr(start, i_ - start);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    return t;
  }
  std::string Rest() const { return s_.substr(i_); }

 private:
  const std::string& s_;
  size_t i_ = 0;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// Accepts what fits a 16-bit word read as signed or unsigned, -32768 to 65535. A floating value is
// refused even when it is whole, so 5.0 is no row number.
std::optional<int> Whole(const Value& v) {
  if (v.kind == Value::Kind::Integer && v.integer >= -32768 && v.integer <= 65535)
    return static_cast<int>(v.integer);
  return std::nullopt;
}

}  // namespace

std::optional<Value> ParseLiteral(const std::string& text, std::string* error) {
  // The length test keeps a lone quote from serving as both its opening and its closing one.
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
    return Value::Character(Utf8ToCp437(text.substr(1, text.size() - 2)));
  const std::string u = Upper(text);
  if (u == "NIL") return Value::Nil();
  if (u == ".T.") return Value::Logical(true);
  if (u == ".F.") return Value::Logical(false);
  // A number: optional sign, digits, optional point and digits.
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0, point = 0;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++digits;
    } else if (text[i] == '.' && point == 0) {
      point = 1;
    } else {
      break;
    }
  }
  // Needs at least one digit and nothing left over: 4. and .5 pass, while a bare sign, a bare
  // point and 12x do not.
  if (digits == 0 || i != text.size()) {
    *error = "not a literal: " + (text.empty() ? std::string("(nothing)") : text);
    if (!text.empty() && text[0] != '"' && text[0] != '\'')
      *error += " (a text is written in quotes: \"" + text + "\")";
    return std::nullopt;
  }
  if (point == 0) {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    // A number too large for long long sets errno and falls through to the floating form, so
    // 9223372036854775808 is read as a floating value instead of being cut off.
    if (errno == 0) return Value::Integer(n);
  }
  return Value::Floating(std::strtod(text.c_str(), nullptr));
}

std::optional<Statement> ParseStatement(const std::string& text, const RoutineTable& table,
                                        std::string* error) {
  Cursor c(text);
  if (c.Take('@')) {
    // @ ROW, COL SAY "TEXT"
    const std::string rest = c.Rest();
    const std::string usage = "expected @ ROW, COL SAY \"TEXT\" with whole numbers: " + text;
    const size_t comma = rest.find(',');
    // SAY is looked for only after the comma. Upper changes no lengths, so a position found in its
    // copy also holds in `rest`.
    const size_t say = comma == std::string::npos ? comma : Upper(rest).find("SAY", comma);
    if (say == std::string::npos) {
      *error = usage;
      return std::nullopt;
    }
    std::string e;
    auto row = ParseLiteral(Trim(rest.substr(0, comma)), &e);
    // In `@ 5,0 SAY \"X\"`, `rest` has its comma at 2 and SAY at 5, so the column is the 5 - 2 - 1
    // = 2 characters from 3, which trim to 0.
    auto col = ParseLiteral(Trim(rest.substr(comma + 1, say - comma - 1)), &e);
    const std::string sayText = Trim(rest.substr(say + 3));
    auto value = ParseLiteral(sayText, &e);
    std::optional<int> rowN = row ? Whole(*row) : std::nullopt;
    std::optional<int> colN = col ? Whole(*col) : std::nullopt;
    // The detail in `e` is dropped; whatever part is wrong, the message is the one usage line.
    if (!rowN || !colN || !value || value->kind != Value::Kind::Character) {
      *error = usage;
      return std::nullopt;
    }
    return SayStatement{*rowN, *colN, value->text};
  }

  std::string name = c.Identifier();
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || !c.Take('(')) {
    *error = "expected NAME(ARGS) or @ ROW, COL SAY \"TEXT\": " + text;
    return std::nullopt;
  }
  const Routine* routine = table.Find(name);
  if (routine == nullptr) {
    std::vector<std::string_view> names;
    // Collected only for the suggestion, once the lookup has failed.
    for (const Routine* r : table.All()) names.emplace_back(r->name);
    *error = "unknown routine " + Upper(name) + DidYouMean(Upper(name), names) + " in: " + text;
    return std::nullopt;
  }
  CallStatement call{routine, {}};
  // Empty brackets mean no arguments at all, which differs from one NIL. With a comma, an empty
  // place counts: (,5) gives NIL and 5, and (5,) gives 5 and NIL.
  if (!c.Take(')')) {
    for (;;) {
      auto lit = c.LiteralText(error);
      if (!lit) return std::nullopt;
      if (lit->empty()) {
        call.args.push_back(Value::Nil());  // an argument left out is NIL
      } else {
        auto v = ParseLiteral(*lit, error);
        if (!v) return std::nullopt;
        call.args.push_back(*v);
      }
      if (c.Take(')')) break;
      if (!c.Take(',')) {
        *error = "expected ',' or ')' in: " + text;
        return std::nullopt;
      }
    }
  }
  // Anything but blanks after the closing bracket is an error, so two calls cannot share one
  // statement.
  if (!c.AtEnd()) {
    *error = "unexpected text after ')' in: " + text;
    return std::nullopt;
  }
  return call;
}

bool ParseScriptLine(std::string line, const RoutineTable& table, std::optional<Statement>* st,
                     std::string* error) {
  // Cleared first so that true with an empty `st` means a line to skip: a blank one or one
  // starting with an asterisk. False means an error.
  st->reset();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string t = Trim(line);
  if (t.empty() || t[0] == '*') return true;

  // `word` is in upper case but as long as the original, so its size also marks where the rest of
  // the line begins.
  const std::string word = Upper(t.substr(0, t.find_first_of(" \t")));
  const std::string rest = Trim(t.substr(word.size()));
  if (word == "DUMP" || word == "ATTRS") {
    if (rest.empty())
      *st = PageStatement{word == "ATTRS"};
    else
      *error = "unexpected text after " + word + ": " + t;
  } else if (word == "KEYS") {
    if (auto keys = ParseKeys(rest, error)) *st = KeysStatement{std::move(*keys)};
  } else {
    *st = ParseStatement(t, table, error);
  }
  // Each failing branch above has left `st` empty, so this one test serves them all.
  return st->has_value();
}

std::optional<std::vector<Statement>> ParseScript(const std::string& text,
                                                  const RoutineTable& table, std::string* error) {
  std::vector<Statement> statements;
  size_t start = 0;
  // Skipped lines are counted too, so the number in a message matches the line in the file.
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    // A last line without a newline ends at the end of the text; `start` then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    std::optional<Statement> st;
    std::string e;
    // The first bad line rejects the whole script, so no part of it is handed back to run.
    if (!ParseScriptLine(text.substr(start, end - start), table, &st, &e)) {
      *error = "line " + std::to_string(number) + ": " + e;
      return std::nullopt;
    }
    start = end + 1;
    if (st) statements.push_back(std::move(*st));
  }
  return statements;
}

}  // namespace fn::fnrun
