/*
 * Runs a file of statements: routine calls, text put on the screen, keys queued for later, and
 * dumps of the text page. RunScript reads the file twice, parsing every line in the first pass and
 * parsing and running each in the second, so a bad line is reported before anything has run. Parse
 * fills the one gStatement, whose texts lie in gTexts, and Run consumes it before the next line is
 * parsed. Calls go through gFrame, and their results are printed to standard output; complaints go
 * to standard error.
 */
#include "dos/script.h"

#include "dos/frame.h"
#include "dos/real_pc.h"
#include "dos/routines.h"
#include "platform/cp437_codes.h"
#include "platform/key_names.h"

namespace fn::dos {

namespace {

// --- Output, a line at a time, so DOS's own output falls in between ---

constexpr uint16_t kStdout = 1;
constexpr uint16_t kStderr = 2;
// A line printed: a result of kResultSize - 1 characters, each up to \xHH,
// in quotes. Kept off the small stack.
constexpr size_t kOutSize = 4 * kResultSize + 3;
// Shared by Complain, PrintPage and Run, so its text lasts only until the next of them builds a
// line. The longest result takes 255 * 4 + 2 quotes + NUL = 1023 of its 1027 bytes.
char gOut[kOutSize];

size_t Length(const char* text);

void PrintLine(uint16_t handle, const char* text) {
  WriteHandle(handle, text, static_cast<uint16_t>(Length(text)));
  WriteHandle(handle, "\r\n", 2);
}

// The message is built in gOut, so neither argument may point there. Append cuts a message that is
// too long.
void Complain(const char* what, const char* line = nullptr) {
  size_t n = Append("FNRUN: ", gOut, 0, kOutSize);
  n = Append(what, gOut, n, kOutSize);
  if (line != nullptr) {
    n = Append(": ", gOut, n, kOutSize);
    Append(line, gOut, n, kOutSize);
  }
  PrintLine(kStderr, gOut);
}

size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// --- Reading the file a line at a time ---

class LineReader {
 public:
  explicit LineReader(RealPc& pc) : pc_(pc) {}
  // On failure open_ stays false, and Close and Next then do nothing with the handle.
  bool Open(const char* path) {
    const DosAnswer a = pc_.Open(path, 0x00);
    if (!a.ok) return false;
    handle_ = static_cast<uint16_t>(a.value);
    open_ = true;
    return true;
  }
  void Close() {
    if (open_) pc_.Close(handle_);
    open_ = false;
  }
  // The next line without its CR LF; false at the end of the file. A line
  // longer than kMaxLine sets tooLong and is cut there.
  bool Next(char* line, bool* tooLong) {
    size_t n = 0;
    *tooLong = false;
    // Tells an empty line from the end of the file. "A\n\nB" gives A, an empty line and B, though
    // B has no line end, and only then false.
    bool any = false;
    for (;;) {
      if (at_ == filled_ && !Fill()) break;
      any = true;
      const char c = buffer_[at_++];
      if (c == '\n') break;
      // Characters past the limit are still read up to the line feed, so the next call starts on a
      // new line and not in the rest of this one.
      if (n < kMaxLine) {
        line[n++] = c;
      } else {
        *tooLong = true;
      }
    }
    if (n > 0 && line[n - 1] == '\r') --n;
    // n can reach kMaxLine, so the caller's buffer needs kMaxLine + 1 bytes.
    line[n] = '\0';
    return any;
  }

 private:
  bool Fill() {
    if (!open_) return false;
    const DosAnswer a = pc_.Read(handle_, buffer_, sizeof buffer_);
    // A failed read counts as the end of the file. at_ and filled_ stay equal then, so a later
    // Next tries to read again instead of giving old bytes.
    if (!a.ok || a.value == 0) return false;
    filled_ = static_cast<uint16_t>(a.value);
    at_ = 0;
    return true;
  }

  RealPc& pc_;
  uint16_t handle_ = 0;
  bool open_ = false;
  char buffer_[512];
  uint16_t filled_ = 0, at_ = 0;
};

// --- Statements ---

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

// The word must be given in upper case, since only the span is folded. Lengths must agree too:
// neither DUM nor DUMPS is DUMP.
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
  // Written as a sum because s.n - length would wrap round when the span is shorter than the word.
  for (size_t i = from; i + length <= s.n; ++i)
    if (SameWord(Span{s.p + i, length}, word)) return i;
  return s.n;
}

// Texts of a statement's literals, NUL-terminated.
class TextArea {
 public:
  // Copies the text, its UTF-8 characters as code page 437 codes.
  const char* Add(Span s, uint16_t* length) {
    // Room is checked for the text's length before conversion plus its NUL; used_ then moves on
    // only by what the conversion produced.
    if (used_ + s.n + 1 > sizeof area_) return nullptr;
    char* out = area_ + used_;
    const size_t n = Utf8ToCp437(s.p, s.n, out);
    out[n] = '\0';
    used_ += n + 1;
    *length = static_cast<uint16_t>(n);
    return out;
  }
  // Hands the same storage out again, so texts of the previous statement must no longer be in use.
  void Clear() { used_ = 0; }

 private:
  // Sized for the characters of a whole line plus a closing NUL for each argument.
  char area_[kMaxLine + 1 + kMaxArgs];
  size_t used_ = 0;
};

// One literal: "text" or 'text', 12, -3, 4.5, .T., .F., NIL.
bool ParseLiteral(Span s, TextArea& texts, DosValue* v) {
  *v = DosValue{};
  // There are no escapes: a text that holds one kind of quote is written inside the other kind.
  if (s.n >= 2 && (s.p[0] == '"' || s.p[0] == '\'') && s.p[s.n - 1] == s.p[0]) {
    v->kind = DosValue::Kind::Character;
    v->text = texts.Add(Span{s.p + 1, s.n - 2}, &v->length);
    return v->text != nullptr;
  }
  // The value was reset to NIL on entry, so nothing is left to set.
  if (SameWord(s, "NIL")) return true;
  if (SameWord(s, ".T.") || SameWord(s, ".F.")) {
    v->kind = DosValue::Kind::Logical;
    v->logical = Upper(s.p[1]) == 'T';
    return true;
  }
  // The number is gathered twice, exactly in whole and as a double in value, because only at the
  // end is it known which one serves.
  size_t i = 0;
  const bool negative = s.n > 0 && s.p[0] == '-';
  if (s.n > 0 && (s.p[0] == '-' || s.p[0] == '+')) ++i;
  size_t digits = 0;
  bool point = false, overflow = false;
  uint64_t whole = 0;
  double value = 0, scale = 1;
  for (; i < s.n; ++i) {
    const char c = s.p[i];
    if (IsDigit(c)) {
      ++digits;
      const int d = c - '0';
      if (point) {
        // For 4.25 the scale goes 0.1, then 0.01, and the value 4, 4.2, 4.25.
        scale /= 10;
        value += d * scale;
      } else {
        value = value * 10 + d;
        // Beyond the largest 64-bit number the literal is taken as floating.
        constexpr uint64_t kTenth = UINT64_C(922337203685477580);
        // Tests before multiplying, so whole never passes 9223372036854775807. The sign is not
        // looked at here: -9223372036854775808 ends in 8 and so becomes floating.
        if (whole > kTenth || (whole == kTenth && d > 7))
          overflow = true;
        else
          whole = whole * 10 + static_cast<uint64_t>(d);
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Refuses a lone sign or point, and anything left over, as in 12x or 1.2.3. Both 5. and .5 pass,
  // as floating numbers.
  if (digits == 0 || i != s.n) return false;
  if (!point && !overflow) {
    v->kind = DosValue::Kind::Integer;
    // whole is at most the largest int64_t here, so neither the cast nor the negation can
    // overflow.
    v->integer = negative ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
  } else {
    v->kind = DosValue::Kind::Floating;
    v->floating = negative ? -value : value;
  }
  return true;
}

bool WholeNumber(const DosValue& v, int* out) {
  // The kind counts, not just the value: 5 passes, but 5.0 is floating and is refused.
  if (v.kind != DosValue::Kind::Integer || v.integer < -32768 || v.integer > 65535) return false;
  *out = static_cast<int>(v.integer);
  return true;
}

enum class Kind : uint8_t { Skip, Call, Say, Keys, Dump, Attrs };

// One object is reused for every line and Parse does not clear it all, so only the fields that
// belong to kind are meaningful, and only the first count arguments or keyCount keys.
struct Statement {
  Kind kind = Kind::Skip;
  const DosRoutine* routine = nullptr;
  DosValue args[kMaxArgs];
  int count = 0;
  int row = 0, column = 0;
  DosValue text;
  Key keys[RealPc::kMaxKeys];
  int keyCount = 0;
};

// A literal's text: a quoted string, or everything up to a ',' or ')'.
bool LiteralText(Span line, size_t& i, Span* out) {
  while (i < line.n && IsBlank(line.p[i])) ++i;
  const size_t start = i;
  // The span keeps both quotes so that ParseLiteral can tell a text from a number or word. Commas
  // and parentheses inside the quotes do not end it: in F("a,b", 2) the first literal is "a,b".
  if (i < line.n && (line.p[i] == '"' || line.p[i] == '\'')) {
    const char quote = line.p[i];
    size_t end = i + 1;
    while (end < line.n && line.p[end] != quote) ++end;
    if (end == line.n) return false;
    i = end + 1;
    *out = Span{line.p + start, i - start};
    return true;
  }
  while (i < line.n && line.p[i] != ',' && line.p[i] != ')') ++i;
  *out = Trim(Span{line.p + start, i - start});
  return true;
}

// Blanks are skipped even when c is not there, so after a failure i may have moved, but only past
// blanks.
bool Take(Span line, size_t& i, char c) {
  while (i < line.n && IsBlank(line.p[i])) ++i;
  if (i >= line.n || line.p[i] != c) return false;
  ++i;
  return true;
}

// Parses one line; on failure names what is wrong.
bool Parse(Span line, TextArea& texts, Statement* st, const char** error) {
  // From here on the texts of the statement parsed before are gone.
  texts.Clear();
  st->kind = Kind::Skip;
  const Span t = Trim(line);
  if (t.n == 0 || t.p[0] == '*') return true;

  // KEYS, DUMP, ATTRS: a word of their own at the start.
  size_t w = 0;
  while (w < t.n && !IsBlank(t.p[w])) ++w;
  if (SameWord(Span{t.p, w}, "DUMP") || SameWord(Span{t.p, w}, "ATTRS")) {
    if (w != t.n) {
      *error = "unexpected text after DUMP or ATTRS";
      return false;
    }
    st->kind = SameWord(Span{t.p, w}, "DUMP") ? Kind::Dump : Kind::Attrs;
    return true;
  }
  if (SameWord(Span{t.p, w}, "KEYS")) {
    st->kind = Kind::Keys;
    st->keyCount = 0;
    size_t i = w;
    for (;;) {
      while (i < t.n && IsBlank(t.p[i])) ++i;
      if (i == t.n) return true;
      const size_t start = i;
      while (i < t.n && !IsBlank(t.p[i])) ++i;
      // Checked before keyCount++ below, which would otherwise write past the end of keys.
      if (st->keyCount == RealPc::kMaxKeys) {
        *error = "too many keys";
        return false;
      }
      if (!KeyNamed(t.p + start, i - start, &st->keys[st->keyCount++])) {
        *error = "unknown key name";
        return false;
      }
    }
  }

  size_t i = 0;
  if (Take(t, i, '@')) {
    *error = "expected @ ROW, COL SAY \"TEXT\" with whole numbers";
    const Span rest{t.p + i, t.n - i};
    size_t comma = 0;
    while (comma < rest.n && rest.p[comma] != ',') ++comma;
    if (comma == rest.n) return false;
    // Searched for only after the comma, so a match always leaves the column's text between the
    // two. For @ 5, 10 SAY "HI" that text is " 10 ", trimmed before parsing.
    const size_t say = Find(rest, "SAY", comma);
    if (say == rest.n) return false;
    DosValue row, column;
    if (!ParseLiteral(Trim(Span{rest.p, comma}), texts, &row) ||
        !ParseLiteral(Trim(Span{rest.p + comma + 1, say - comma - 1}), texts, &column) ||
        !ParseLiteral(Trim(Span{rest.p + say + 3, rest.n - say - 3}), texts, &st->text) ||
        !WholeNumber(row, &st->row) || !WholeNumber(column, &st->column) ||
        st->text.kind != DosValue::Kind::Character)
      return false;
    st->kind = Kind::Say;
    return true;
  }

  i = 0;
  while (i < t.n && IsBlank(t.p[i])) ++i;
  const size_t nameStart = i;
  while (i < t.n && (IsAlnum(t.p[i]) || t.p[i] == '_')) ++i;
  const Span name{t.p + nameStart, i - nameStart};
  if (name.n == 0 || IsDigit(name.p[0]) || !Take(t, i, '(')) {
    *error = "expected NAME(ARGS) or @ ROW, COL SAY \"TEXT\"";
    return false;
  }
  // Looked up while parsing, so an unknown name stops the script in the first pass.
  st->routine = FindRoutine(name.p, name.n);
  if (st->routine == nullptr) {
    *error = "unknown routine";
    return false;
  }
  st->kind = Kind::Call;
  st->count = 0;
  // NAME() has no arguments, but NAME(,) has two, both NIL: the loop takes an empty literal on
  // each side of the comma.
  if (!Take(t, i, ')')) {
    for (;;) {
      Span lit;
      if (!LiteralText(t, i, &lit)) {
        *error = "unterminated string";
        return false;
      }
      if (st->count == kMaxArgs) {
        *error = "too many arguments";
        return false;
      }
      DosValue& v = st->args[st->count++];
      if (lit.n == 0) {
        v = DosValue{};  // an argument left out is NIL
      } else if (!ParseLiteral(lit, texts, &v)) {
        *error = "not a literal";
        return false;
      }
      if (Take(t, i, ')')) break;
      if (!Take(t, i, ',')) {
        *error = "expected ',' or ')'";
        return false;
      }
    }
  }
  while (i < t.n && IsBlank(t.p[i])) ++i;
  if (i != t.n) {
    *error = "unexpected text after ')'";
    return false;
  }
  return true;
}

// --- Running ---

DosFrame gFrame;
// The text pointers in gStatement lead into gTexts, so the two must be filled and used together.
Statement gStatement;
TextArea gTexts;
char gLine[kMaxLine + 1];

// Read afresh at each use, since a routine may have changed the video mode.
uint8_t Columns(RealPc& pc) { return pc.ReadByte(kBiosDataSegment, kBiosColumns); }

// @ SAY: the text from (row, column) on, cut at the row's end; the cursor
// after it.
void Say(RealPc& pc, int row, int column, const DosValue& text) {
  const int columns = Columns(pc);
  // Outside these bounds neither the screen nor the cursor is touched. A column past the right
  // edge is let through: it writes nothing but still moves the cursor.
  if (row < 0 || row >= kTextRows || column < 0) return;
  const uint16_t segment = TextSegmentOf(pc.GetVideoMode());
  int c = column;
  for (uint16_t k = 0; k < text.length && c < columns; ++k, ++c) {
    // Cells lie row after row: with 80 columns, row 2, column 5 is cell 165. The character comes
    // first in the cell and its attribute in the next byte.
    const auto offset = static_cast<uint16_t>((row * columns + c) * kCellBytes);
    pc.WriteByte(segment, offset, static_cast<uint8_t>(text.text[k]));
    pc.WriteByte(segment, static_cast<uint16_t>(offset + 1), 0x07);
  }
  // Text that reaches the edge leaves the cursor in the last column: "ABCD" at column 78 of 80
  // writes A and B, c ends at 80 and the cursor goes to 79.
  pc.SetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(c < columns ? c : columns - 1));
}

void PrintPage(RealPc& pc, bool attributes) {
  static const char kHex[] = "0123456789ABCDEF";
  const int columns = Columns(pc);
  const uint16_t segment = TextSegmentOf(pc.GetVideoMode());
  char row[kTextColumns * 2 + 1];
  for (int r = 0; r < kTextRows; ++r) {
    size_t n = 0;
    // columns is the real row length and sets the offsets; kTextColumns is what row has room for,
    // so a wider screen is cut.
    for (int c = 0; c < columns && c < kTextColumns; ++c) {
      const auto offset = static_cast<uint16_t>((r * columns + c) * kCellBytes);
      const uint8_t b = pc.ReadByte(segment, static_cast<uint16_t>(offset + (attributes ? 1 : 0)));
      if (attributes) {
        // High half first: attribute 1Fh prints as 1F.
        row[n++] = kHex[b >> 4];
        row[n++] = kHex[b & 15];
      } else {
        row[n++] = static_cast<char>(b);
      }
    }
    row[n] = '\0';
    if (attributes) {
      PrintLine(kStdout, row);
    } else {
      // Characters go out as a quoted literal, so trailing blanks can be seen and codes outside
      // printable ASCII stay readable.
      DosValue v;
      v.kind = DosValue::Kind::Character;
      v.text = row;
      v.length = static_cast<uint16_t>(n);
      AppendLiteral(v, gOut, 0, kOutSize);
      PrintLine(kStdout, gOut);
    }
  }
}

void Run(RealPc& pc, Statement& st) {
  switch (st.kind) {
    case Kind::Skip:
      return;
    case Kind::Say:
      Say(pc, st.row, st.column, st.text);
      return;
    case Kind::Keys:
      if (!pc.AddKeys(st.keys, st.keyCount)) {
        Complain("more keys waiting than FNRUN.COM holds (128)");
        Exit(kBadInput);
      }
      return;
    case Kind::Dump:
    case Kind::Attrs:
      PrintPage(pc, st.kind == Kind::Attrs);
      return;
    case Kind::Call:
      break;
  }
  // Must come first: it resets the result to NIL, which is what gets printed if the routine
  // returns nothing, and ReferenceArgs works from the arguments given here.
  gFrame.Enter(st.args, st.count);
  pc.RoutineStarted();
  if (st.routine->referenceForm) {
    RefParam refs[kMaxRefParams];
    const int count = gFrame.ReferenceArgs(refs);
    st.routine->Call(gFrame, refs, count);
  } else {
    st.routine->Call(gFrame, nullptr, 0);
  }
  // Ended before the result is printed, so the printing falls outside the routine's span.
  pc.RoutineEnded();
  AppendLiteral(gFrame.Result(), gOut, 0, kOutSize);
  PrintLine(kStdout, gOut);
}

// Called from within a routine that is waiting for a key, so it ends the program itself rather
// than returning a code to RunScript.
void NoMoreKeys() {
  Complain("a routine waits for a key and no key is left (give more with KEYS)");
  Exit(kNoMoreKeys);
}

}  // namespace

uint8_t RunScript(const char* path) {
  RealPc& pc = ThePc();
  pc.onNoKeys = NoMoreKeys;
  // Twice through the file: every line checked first, then run.
  for (int pass = 0; pass < 2; ++pass) {
    // A new reader for each pass starts again at the top of the file with an empty buffer.
    LineReader lines(pc);
    if (!lines.Open(path)) {
      Complain("cannot open the statement file", path);
      return kBadInput;
    }
    bool tooLong = false;
    while (lines.Next(gLine, &tooLong)) {
      // Set beforehand because a line that is too long never reaches Parse, which otherwise names
      // the error.
      const char* error = "line longer than 255 characters";
      if (tooLong || !Parse(Span{gLine, Length(gLine)}, gTexts, &gStatement, &error)) {
        lines.Close();
        Complain(error, gLine);
        return kBadInput;
      }
      // Each line is parsed again in this pass because gStatement holds only one statement at a
      // time.
      if (pass == 1) Run(pc, gStatement);
    }
    lines.Close();
  }
  return kOk;
}

}  // namespace fn::dos
