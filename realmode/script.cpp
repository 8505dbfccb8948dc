// SPDX-License-Identifier: MIT
#include "realmode/script.h"

#include "realmode/dos_routines.h"
#include "realmode/frame.h"
#include "realmode/real_pc.h"
#include "statement/printer.h"
#include "statement/reader.h"

namespace fn::dos {

namespace {

using statement::Append;
using statement::AppendLiteral;

// --- Output, a line at a time, so DOS's own output falls in between ---

constexpr uint16_t kStdout = 1;
constexpr uint16_t kStderr = 2;
// A line printed: a result of kResultSize - 1 characters, each up to \xHH,
// in quotes. Kept off the small stack.
constexpr size_t kOutSize = 4 * kResultSize + 3;
char gOut[kOutSize];

size_t Length(const char* text);

void PrintLine(uint16_t handle, const char* text) {
  WriteHandle(handle, text, static_cast<uint16_t>(Length(text)));
  WriteHandle(handle, "\r\n", 2);
}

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

// A line and its CR, and one character more to tell an over-long line.
constexpr size_t kLineRoom = statement::kMaxLine + 2;

class LineReader {
 public:
  explicit LineReader(RealPc& pc) : pc_(pc) {}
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
  // The next line without its LF, NUL-terminated, and its length; false at
  // the end of the file. A line too long for `line` is cut at kLineRoom
  // characters, which the reader refuses as too long.
  bool Next(char* line, size_t* length) {
    size_t n = 0;
    bool any = false;
    for (;;) {
      if (at_ == filled_ && !Fill()) break;
      any = true;
      const char c = buffer_[at_++];
      if (c == '\n') break;
      if (n < kLineRoom) line[n++] = c;
    }
    line[n] = '\0';
    *length = n;
    return any;
  }

 private:
  bool Fill() {
    if (!open_) return false;
    const DosAnswer a = pc_.Read(handle_, buffer_, sizeof buffer_);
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

// The routines by name, as the reader looks them up.
class DosNames final : public statement::Names {
 public:
  const void* Find(const char* name, size_t length) const override {
    return FindRoutine(name, length);
  }
};

// --- Running ---

DosFrame gFrame;
statement::Statement gStatement;
char gLine[kLineRoom + 1];

uint8_t Columns(RealPc& pc) { return pc.ReadByte(kBiosDataSegment, kBiosColumns); }

// @ SAY: the text from (row, column) on in its attribute, cut at the row's
// end; the cursor after it.
void Say(RealPc& pc, int row, int column, const statement::Literal& text, uint8_t attribute) {
  const int columns = Columns(pc);
  if (row < 0 || row >= kTextRows || column < 0) return;
  const uint16_t segment = TextSegmentOf(pc.GetVideoMode());
  int c = column;
  for (size_t k = 0; k < text.length && c < columns; ++k, ++c) {
    const auto offset = static_cast<uint16_t>((row * columns + c) * kCellBytes);
    pc.WriteByte(segment, offset, static_cast<uint8_t>(text.text[k]));
    pc.WriteByte(segment, static_cast<uint16_t>(offset + 1), attribute);
  }
  pc.SetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(c < columns ? c : columns - 1));
}

void PrintPage(RealPc& pc, bool attributes) {
  static const char kHex[] = "0123456789ABCDEF";
  const int columns = Columns(pc);
  const uint16_t segment = TextSegmentOf(pc.GetVideoMode());
  char row[kTextColumns * 2 + 1];
  for (int r = 0; r < kTextRows; ++r) {
    size_t n = 0;
    for (int c = 0; c < columns && c < kTextColumns; ++c) {
      const auto offset = static_cast<uint16_t>((r * columns + c) * kCellBytes);
      const uint8_t b = pc.ReadByte(segment, static_cast<uint16_t>(offset + (attributes ? 1 : 0)));
      if (attributes) {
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
      statement::Literal v;
      v.kind = statement::ValueKind::Character;
      v.text = row;
      v.length = n;
      AppendLiteral(v, gOut, 0, kOutSize);
      PrintLine(kStdout, gOut);
    }
  }
}

void Run(RealPc& pc, const statement::Statement& st) {
  using statement::StatementKind;
  switch (st.kind) {
    case StatementKind::Skip:
      return;
    case StatementKind::Say:
      Say(pc, st.row, st.column, st.text, st.attribute);
      return;
    case StatementKind::Keys:
      if (!pc.AddKeys(st.keys, st.keyCount)) {
        Complain("more keys waiting than FNRUN.COM holds (128)");
        Exit(kBadInput);
      }
      return;
    case StatementKind::Dump:
    case StatementKind::Attrs:
      PrintPage(pc, st.kind == StatementKind::Attrs);
      return;
    case StatementKind::Call:
      break;
  }
  gFrame.Enter(st.args, st.count);
  pc.RoutineStarted();
  const auto* routine = static_cast<const DosRoutine*>(st.routine);
  if (routine->referenceForm) {
    fn::ReferenceArgs refs;
    gFrame.ReferenceArgs(refs);
    routine->Call(gFrame, refs.refs, refs.count);
  } else {
    routine->Call(gFrame, nullptr, 0);
  }
  pc.RoutineEnded();
  AppendLiteral(gFrame.Result(), gOut, 0, kOutSize);
  PrintLine(kStdout, gOut);
}

void NoMoreKeys() {
  Complain("a routine waits for a key and no key is left (give more with KEYS)");
  Exit(kNoMoreKeys);
}

}  // namespace

uint8_t RunScript(const char* path) {
  RealPc& pc = ThePc();
  pc.onNoKeys = NoMoreKeys;
  const DosNames names;
  // Twice through the file: every line checked first, then run.
  for (int pass = 0; pass < 2; ++pass) {
    LineReader lines(pc);
    if (!lines.Open(path)) {
      Complain("cannot open the statement file", path);
      return kBadInput;
    }
    size_t length = 0;
    for (bool first = true; lines.Next(gLine, &length); first = false) {
      const auto of = first ? statement::LineOf::FirstOfFile : statement::LineOf::File;
      if (!statement::ReadLine(gLine, length, of, names, &gStatement)) {
        lines.Close();
        Complain(statement::Describe(gStatement.fault), gLine);
        return kBadInput;
      }
      if (pass == 1) Run(pc, gStatement);
    }
    lines.Close();
  }
  return kOk;
}

}  // namespace fn::dos
