// SPDX-License-Identifier: MIT
#include "statement/reader.h"

#include "platform/cp437_codes.h"
#include "platform/key_names.h"
#include "statement/number.h"

namespace fn::statement {

namespace {

// NUL is not a blank here, so a zero byte behind a call's closing parenthesis counts as text and
// ends in TextAfterCall.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A stretch of the line.
struct Span {
  const char* p;
  size_t n;
};

Span Trim(Span s) {
  while (s.n > 0 && IsBlank(s.p[0])) ++s.p, --s.n;
  while (s.n > 0 && IsBlank(s.p[s.n - 1])) --s.n;
  return s;
}

// `word` must be given in capitals, since only the bytes of s are raised. The test for word's NUL
// comes first, so a longer s never reads past its end; the last line refuses an s that is only the
// beginning of word.
bool SameWord(Span s, const char* word) {
  size_t i = 0;
  for (; i < s.n; ++i)
    if (word[i] == '\0' || Upper(s.p[i]) != word[i]) return false;
  return word[i] == '\0';
}

// Where `word` (any case) first stands in s at or after `from`; s.n if nowhere.
size_t Find(Span s, const char* word, size_t from) {
  size_t length = 0;
  while (word[length] != '\0') ++length;
  for (size_t i = from; i + length <= s.n; ++i)
    if (SameWord(Span{s.p + i, length}, word)) return i;
  return s.n;
}

// Gives false so that a reader can end with `return Fail(...)`. The detail points into the
// caller's line, not into st, so that line must live as long as the detail is used. A later call
// replaces the earlier fault.
bool Fail(Statement* st, Fault fault, Span detail = Span{nullptr, 0}) {
  st->fault = fault;
  st->detail = detail.p;
  st->detailLength = detail.n;
  return false;
}

// Copies a text into the statement, its UTF-8 characters as code page 437.
const char* AddText(Statement* st, Span s, size_t* length) {
  // Measured before the conversion, which gives no more bytes than it takes. The area has 255 + 1
  // + 16 = 272 bytes; a quoted text of n bytes takes n + 2 in the line and n + 1 here, so the
  // literals of one call fit.
  if (st->used + s.n + 1 > sizeof st->texts) return nullptr;
  char* out = st->texts + st->used;
  const size_t n = Utf8ToCp437(s.p, s.n, out);
  out[n] = '\0';
  // The NUL is counted too, so the next text starts behind it. Texts never move, but the literals
  // point into this very Statement: a plain copy of it would still point at the first one's
  // characters.
  st->used += n + 1;
  *length = n;
  return out;
}

bool ReadValue(Span s, Statement* st, Literal* v) {
  *v = Literal{};
  // At least two bytes, or a lone quote would be both its own opening and closing one.
  if (s.n >= 2 && (s.p[0] == '"' || s.p[0] == '\'') && s.p[s.n - 1] == s.p[0]) {
    v->kind = ValueKind::Character;
    v->text = AddText(st, Span{s.p + 1, s.n - 2}, &v->length);
    return v->text != nullptr || Fail(st, Fault::LineTooLong);
  }
  if (SameWord(s, "NIL")) return true;
  if (SameWord(s, ".T.") || SameWord(s, ".F.")) {
    v->kind = ValueKind::Logical;
    v->logical = Upper(s.p[1]) == 'T';
    return true;
  }
  // Numbers come last, so whatever is no quoted text, NIL or logical is reported whole: 1e5 gives
  // the detail "1e5".
  return ReadNumber(s.p, s.n, v) || Fail(st, Fault::NotALiteral, s);
}

bool WholeNumber(const Literal& v, int* out) {
  // The range takes in both readings of 16 bits, signed from -32768 and unsigned up to 65535. A
  // number written with a point is Floating and is refused, even 3.0.
  if (v.kind != ValueKind::Integer || v.integer < -32768 || v.integer > 65535) return false;
  *out = static_cast<int>(v.integer);
  return true;
}

void SkipBlanks(Span line, size_t& i) {
  while (i < line.n && IsBlank(line.p[i])) ++i;
}

// Blanks stay skipped even when c is not found, so a caller can try ')' and then ',' from the same
// place.
bool Take(Span line, size_t& i, char c) {
  SkipBlanks(line, i);
  if (i >= line.n || line.p[i] != c) return false;
  ++i;
  return true;
}

// A literal's text: a quoted string, or everything up to a ',' or ')'.
bool LiteralText(Span line, size_t& i, Span* out) {
  SkipBlanks(line, i);
  // The span keeps its quotes, by which ReadValue tells "12" from 12. A comma within quotes does
  // not split, while an unquoted 1 2 is taken as one text and refused later as no literal.
  const size_t start = i;
  if (i < line.n && (line.p[i] == '"' || line.p[i] == '\'')) {
    const char quote = line.p[i];
    size_t end = i + 1;
    while (end < line.n && line.p[end] != quote) ++end;
    // The only way to give false, which is why Call reports it as Unterminated.
    if (end == line.n) return false;
    i = end + 1;
    *out = Span{line.p + start, i - start};
    return true;
  }
  while (i < line.n && line.p[i] != ',' && line.p[i] != ')') ++i;
  *out = Trim(Span{line.p + start, i - start});
  return true;
}

// The bits of a colour letter (W all three, N none); -1 for no letter.
int ColorBits(char c) {
  switch (Upper(c)) {
    case 'N':
      return 0;
    case 'B':
      return 1;
    case 'G':
      return 2;
    case 'R':
      return 4;
    case 'W':
      return 7;
    default:
      return -1;
  }
}

// One pair, FG/BG: each side a number 0-15 or letters whose bits add up;
// + and * count wherever they stand, blanks not at all.
bool ColorPair(Span s, uint8_t* attribute) {
  // Index 0 is the foreground, 1 the background. For W+/B the sides become 7 and 1 and extra 08h,
  // so the byte is 7 | 1 << 4 | 08h = 1Fh.
  unsigned colour[2] = {0, 0};
  // Each side settles on digits or letters with its first one; the other form then falls through
  // to the refusal, as in 1W/B.
  enum { Empty, Number, Letters } form[2] = {Empty, Empty};
  unsigned extra = 0;
  int side = 0;
  for (size_t i = 0; i < s.n; ++i) {
    const char c = s.p[i];
    const int bits = ColorBits(c);
    if (c == '+') {
      extra |= 0x08;
    } else if (c == '*') {
      extra |= 0x80;
    } else if (c == '/') {
      if (++side > 1) return false;
    } else if (IsDigit(c) && form[side] != Letters) {
      form[side] = Number;
      colour[side] = colour[side] * 10 + static_cast<unsigned>(c - '0');
      // Checked after every digit, so the value before a step is at most 15 and after it at most
      // 159: a long row of digits cannot overflow.
      if (colour[side] > 15) return false;
    } else if (bits >= 0 && form[side] != Number) {
      form[side] = Letters;
      colour[side] |= static_cast<unsigned>(bits);
    } else if (!IsBlank(c)) {
      return false;
    }
  }
  // One side is enough (/W gives 70h), but "", "/" and a lone + name no colour and are refused.
  if (form[0] == Empty && form[1] == Empty) return false;
  *attribute = static_cast<uint8_t>(colour[0] | colour[1] << 4 | extra);
  return true;
}

// A colour string: every pair well formed, the first one given (later
// pairs may be left empty, as Clipper allows).
bool ColorString(Span s, uint8_t* attribute) {
  bool first = true;
  for (size_t start = 0;; first = false) {
    size_t end = start;
    while (end < s.n && s.p[end] != ',') ++end;
    const Span pair{s.p + start, end - start};
    uint8_t a = 0;
    // Later pairs are read only to check them: W/B,Q fails although its first pair is good. The
    // first may not be empty, so ,W/B fails too.
    if ((first || Trim(pair).n > 0) && !ColorPair(pair, &a)) return false;
    if (first) *attribute = a;
    // Tested after the pair is read, so a comma at the end yields one more, empty pair, which is
    // allowed.
    if (end == s.n) return true;
    start = end + 1;
  }
}

// A quoted text starting at i: its inside, and i past its closing quote.
bool Quoted(Span t, size_t& i, Span* inside) {
  SkipBlanks(t, i);
  if (i >= t.n || (t.p[i] != '"' && t.p[i] != '\'')) return false;
  const char quote = t.p[i];
  size_t end = i + 1;
  while (end < t.n && t.p[end] != quote) ++end;
  if (end == t.n) return false;
  *inside = Span{t.p + i + 1, end - i - 1};
  i = end + 1;
  return true;
}

// @ ROW, COL SAY "TEXT" [COLOR "FG/BG"]: one literal text, then at most
// the colour clause.
bool Say(Span t, size_t i, Statement* st) {
  const Span rest{t.p + i, t.n - i};
  size_t comma = 0;
  while (comma < rest.n && rest.p[comma] != ',') ++comma;
  // The search starts at the comma itself, so a SAY found lies at least one byte behind it and the
  // column's length, say - comma - 1, cannot wrap below zero.
  const size_t say = comma == rest.n ? rest.n : Find(rest, "SAY", comma);
  Literal row, column;
  // The test for a missing SAY must stay first, as it guards that subtraction. A fault set by
  // ReadValue is replaced by BadSay, without detail.
  if (say == rest.n || !ReadValue(Trim(Span{rest.p, comma}), st, &row) ||
      !ReadValue(Trim(Span{rest.p + comma + 1, say - comma - 1}), st, &column) ||
      !WholeNumber(row, &st->row) || !WholeNumber(column, &st->column))
    return Fail(st, Fault::BadSay);
  size_t at = say + 3;
  Span text;
  if (!Quoted(rest, at, &text)) return Fail(st, Fault::BadSay);
  st->text = Literal{};
  st->text.kind = ValueKind::Character;
  st->text.text = AddText(st, text, &st->text.length);
  if (st->text.text == nullptr) return Fail(st, Fault::LineTooLong);
  SkipBlanks(rest, at);
  // With nothing left, the attribute stays the 07h that Clear set.
  if (at < rest.n) {
    // The word ends at the first byte that is no letter or digit, so COLOR"BG/R" needs no blank,
    // while COLOUR is read whole and does not match.
    size_t w = at;
    while (w < rest.n && IsAlnum(rest.p[w])) ++w;
    if (!SameWord(Span{rest.p + at, w - at}, "COLOR"))
      return Fail(st, Fault::TextAfterSay, Span{rest.p + at, rest.n - at});
    const Span clause = Trim(Span{rest.p + w, rest.n - w});
    Span colour;
    size_t end = w;
    // The order matters: Quoted moves `end` past the closing quote before the rest is measured,
    // and sets `colour` before ColorString reads it.
    if (!Quoted(rest, end, &colour) || Trim(Span{rest.p + end, rest.n - end}).n != 0 ||
        !ColorString(colour, &st->attribute))
      return Fail(st, Fault::BadColor, clause);
  }
  st->kind = StatementKind::Say;
  return true;
}

bool Keys(Span t, size_t i, Statement* st) {
  // Set before the names are read, so a line with an unknown key keeps this kind; the fault, not
  // the kind, tells whether a line is good. Each key takes a blank and a character at least: (255
  // - 4) / 2 gives 125 at most.
  st->kind = StatementKind::Keys;
  for (;;) {
    SkipBlanks(t, i);
    if (i == t.n) return true;
    const size_t start = i;
    while (i < t.n && !IsBlank(t.p[i])) ++i;
    const Span name{t.p + start, i - start};
    // A line of kMaxLine characters names fewer keys than kMaxKeys.
    if (st->keyCount == kMaxKeys || !KeyNamed(name.p, name.n, &st->keys[st->keyCount]))
      return Fail(st, Fault::UnknownKey, name);
    // KeyNamed has filled the slot already; it counts only once the name was known.
    ++st->keyCount;
  }
}

bool Call(Span t, const Names& names, Statement* st) {
  size_t i = 0;
  SkipBlanks(t, i);
  const size_t nameStart = i;
  while (i < t.n && (IsAlnum(t.p[i]) || t.p[i] == '_')) ++i;
  const Span name{t.p + nameStart, i - nameStart};
  if (name.n == 0 || IsDigit(name.p[0]) || !Take(t, i, '(')) return Fail(st, Fault::NotAStatement);
  st->routine = names.Find(name.p, name.n);
  if (st->routine == nullptr) return Fail(st, Fault::UnknownRoutine, name);
  // Tried before any argument, so FNDOC() has none, while FNDOC(,) has two, both NIL.
  if (!Take(t, i, ')')) {
    for (;;) {
      Span lit;
      if (!LiteralText(t, i, &lit)) return Fail(st, Fault::Unterminated);
      // Checked before the slot is taken: sixteen commas mean seventeen arguments, and the last
      // would lie beyond args.
      if (st->count == kMaxArgs) return Fail(st, Fault::TooManyArguments);
      Literal& v = st->args[st->count++];
      if (lit.n == 0)
        v = Literal{};  // an argument left out is NIL
      else if (!ReadValue(lit, st, &v))
        return false;
      if (Take(t, i, ')')) break;
      if (!Take(t, i, ',')) return Fail(st, Fault::ExpectedComma);
    }
  }
  SkipBlanks(t, i);
  if (i != t.n) return Fail(st, Fault::TextAfterCall);
  st->kind = StatementKind::Call;
  return true;
}

// The arguments, keys, text, row and column keep their old contents; kind and the counts tell
// which of them hold. Setting `used` to 0 lets the next line overwrite the texts, so literals of
// the last line end here.
void Clear(Statement* st) {
  st->kind = StatementKind::Skip;
  st->routine = nullptr;
  st->count = 0;
  st->keyCount = 0;
  st->attribute = 0x07;
  st->fault = Fault::None;
  st->detail = nullptr;
  st->detailLength = 0;
  st->used = 0;
}

}  // namespace

const char* Describe(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "no fault";
    case Fault::LineTooLong:
      // The 255 here and the 16 below repeat kMaxLine and kMaxArgs by hand and must change with
      // them.
      return "line longer than 255 characters";
    case Fault::NotAStatement:
      return "expected NAME(ARGS) or @ ROW, COL SAY \"TEXT\"";
    case Fault::UnknownRoutine:
      return "unknown routine";
    case Fault::Unterminated:
      return "unterminated string";
    case Fault::NotALiteral:
      return "not a literal";
    case Fault::TooManyArguments:
      return "more than 16 arguments";
    case Fault::ExpectedComma:
      return "expected ',' or ')'";
    case Fault::TextAfterCall:
      return "unexpected text after ')'";
    case Fault::BadSay:
      return "expected @ ROW, COL SAY \"TEXT\" with whole numbers";
    case Fault::TextAfterSay:
      return "unexpected text after SAY's text (only COLOR \"FG/BG\" may follow it)";
    case Fault::BadColor:
      return "expected COLOR and a Clipper colour in quotes, as \"W+/B\" or \"15/1\"";
    case Fault::TextAfterWord:
      return "unexpected text after DUMP or ATTRS";
    case Fault::UnknownKey:
      return "unknown key name";
  }
  return "bad line";
}

bool ReadLine(const char* line, size_t length, LineOf of, const Names& names, Statement* st) {
  Clear(st);
  // Dropped before the length is checked, so 255 characters and a CR still pass. A byte-order mark
  // and outer blanks do count.
  if (length > 0 && line[length - 1] == '\r') --length;
  if (length > kMaxLine) return Fail(st, Fault::LineTooLong);
  // Editors that save UTF-8 may put a byte-order mark in front of the file.
  if (of == LineOf::FirstOfFile && length >= 3 && line[0] == '\xEF' && line[1] == '\xBB' &&
      line[2] == '\xBF') {
    line += 3;
    length -= 3;
  }
  const Span t = Trim(Span{line, length});
  if (of != LineOf::Statement) {
    if (t.n == 0 || t.p[0] == '*') return true;
    // KEYS, DUMP, ATTRS: a word of their own at the start.
    size_t w = 0;
    while (w < t.n && !IsBlank(t.p[w])) ++w;
    const Span word{t.p, w};
    // The word runs to the first blank, so DUMP(1) is not this word and goes on to Call as a
    // routine's name.
    if (SameWord(word, "DUMP") || SameWord(word, "ATTRS")) {
      if (w != t.n) return Fail(st, Fault::TextAfterWord, word);
      st->kind = SameWord(word, "DUMP") ? StatementKind::Dump : StatementKind::Attrs;
      return true;
    }
    if (SameWord(word, "KEYS")) return Keys(t, w, st);
  }
  size_t i = 0;
  if (Take(t, i, '@')) return Say(t, i, st);
  return Call(t, names, st);
}

bool ReadLiteral(const char* text, size_t length, Statement* st) {
  Clear(st);
  if (length > kMaxLine) return Fail(st, Fault::LineTooLong);
  st->count = 1;
  // An empty text is refused here, though in a call it stands for NIL.
  if (length == 0) return Fail(st, Fault::NotALiteral);
  return ReadValue(Span{text, length}, st, &st->args[0]);
}

}  // namespace fn::statement
