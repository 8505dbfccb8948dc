// SPDX-License-Identifier: MIT
#include "fnrun/commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "drives/cp437_names.h"
#include "drives/dos_files.h"
#include "fnrun/host_files.h"
#include "fnrun/messages.h"
#include "fnrun/routine_help.h"
#include "host/console.h"
#include "platform/cp437.h"

namespace fn::fnrun {

namespace fs = std::filesystem;

namespace {

constexpr size_t kViewerNameMax = ViewerFile::kNameSize - 1;  // room for the zero byte

// The codes the document-code tables know, in their order.
const char* const kDocCodes[] = {"11", "12", "13", "14", "15", "16", "17", "18", "19", "UL"};

char FreeDrive(const Options& o) {
  for (char d = 'D'; d <= 'Z'; ++d)
    if (o.host.drives.count(d) == 0) return d;
  throw BadInput("no drive letter is left for the file (too many --drive options)");
}

fs::path DriveC(const Options& o) {
  auto c = o.host.drives.find('C');
  return fs::weakly_canonical(
      fs::absolute(c != o.host.drives.end() ? c->second : o.host.model.root));
}

// A drive for this directory, or for this one file: the next free letter
// from D: on.
char Mount(Options& o, const fs::path& dirOrFile) {
  const char d = FreeDrive(o);
  if (o.host.drives.empty()) o.host.drives['C'] = DriveC(o);
  o.host.drives[d] = dirOrFile;
  return d;
}

// The DOS name under which the viewer reaches a host file: its path below
// C: where every name on the way is spelled as DOS spells it and the whole
// fits the viewer, else a drive that holds this file alone, under a DOS
// name made from its own. So any host name of a readable regular file can
// be viewed, whatever its characters or length.
std::string DosNameFor(Options& o, const std::string& file) {
  if (file.empty()) throw BadInput("view needs a FILE, not an empty name");
  const std::string what = "cannot view " + file;
  unsigned mode = 0;
  if (const int error = ModeOf(file, &mode); error != 0) Refuse(what, error);
  if (!S_ISREG(mode)) throw BadInput(what + ": " + WhatItIs(mode));
  // Opened once to learn whether the host lets us read it.
  if (const int error = TryToRead(file); error != 0) Refuse(what, error);
  std::error_code ec;
  const fs::path host = fs::canonical(fs::absolute(HostPath(file)), ec);
  if (ec) Refuse(what, ec.value());
  const fs::path rel = host.lexically_relative(DriveC(o));
  if (!rel.empty() && *rel.begin() != "..") {
    std::string name;
    bool asDos = true;
    for (const fs::path& part : rel) {
      // None for a device's name too: DOS reaches its device, not the file.
      const std::string text = PathText(part);
      const std::optional<std::string> dos = DosFiles::DosNameOf(text);
      asDos = asDos && dos && cp437_names::HostSpelling(*dos) == text;
      if (asDos) name += (name.empty() ? "" : "\\") + *dos;
    }
    if (asDos && name.size() <= kViewerNameMax) return name;
  }
  return std::string(1, Mount(o, host)) + ":\\" + DosFiles::AliasFor(PathText(host.filename()));
}

void Row(host::HostPc& pc, int row, const std::string& text, uint8_t attr) {
  std::string line = text;
  line.resize(pc.Columns(), ' ');
  pc.Say(row, 0, line, attr);
}

void Box(host::HostPc& pc, int top, int left, int bottom, int right, uint8_t attr) {
  const int inner = right - left - 1;
  pc.Say(top, left, "\xC9" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBB", attr);
  for (int r = top + 1; r < bottom; ++r)
    pc.Say(r, left, "\xBA" + std::string(static_cast<size_t>(inner), ' ') + "\xBA", attr);
  pc.Say(bottom, left, "\xC8" + std::string(static_cast<size_t>(inner), '\xCD') + "\xBC", attr);
}

// title: UTF-8 (a host path as typed), or code page 437 where it is ASCII
// with the PC's own arrows; the screen shows it in code page 437.
int ViewFile(Session& s, const std::string& title, const std::string& dosName, std::ostream& err) {
  DrawViewerTitleRows(s.pc, Utf8ToCp437(title));
  s.pc.StatementEnded();
  const Value shown = s.Call("FNVIEW", {Value::Character(dosName)});
  s.pc.StatementEnded();
  if (shown != Value::Logical(true)) {
    s.Release();
    Report(err, "the viewer could not show " + title);
    return kFailed;
  }
  return 0;
}

std::string Pad(std::string text, size_t width) {
  text.resize(std::max(width, text.size() + 1), ' ');
  return text;
}

// A row for every code the tables know: FNDOC's voucher type, FNRDOC of that
// type (back to the code), and the two ordering codes.
int Codes(Session& s) {
  s.Print("Code  FNDOC  FNRDOC  FNREV  FNLDDOC\n");
  for (const char* code : kDocCodes) {
    const Value type = s.Call("FNDOC", {Value::Character(code)});
    const Value back = s.Call("FNRDOC", {type});
    const Value rev = s.Call("FNREV", {Value::Character(code)});
    const Value ld = s.Call("FNLDDOC", {Value::Character(code)});
    s.Print(Pad(ToLiteral(Value::Character(code)), 6) + Pad(ToLiteral(type), 7) +
            Pad(ToLiteral(back), 8) + Pad(ToLiteral(rev), 7) + ToLiteral(ld) + "\n");
  }
  return 0;
}

// The application's desktop, over which the demo's window slides.
void DrawDesktop(host::HostPc& pc) {
  Row(pc, 0, " SAMPLE TRADERS  \xB3  Accounts 1993-94", 0x70);
  for (int r = 1; r < kTextRows - 1; ++r) Row(pc, r, std::string(kTextColumns, '\xB0'), 0x17);
  Row(pc, 24, " fnlib demo: FNWINDOW slides a window in, then FNVIEW shows the report", 0x70);
  Box(pc, 2, 3, 12, 26, 0x1F);
  const char* items[] = {"Vouchers",      "Ledgers", "Cash book", "Bank book",
                         "Trial balance", "Reports", "Quit"};
  for (int i = 0; i < 7; ++i) {
    std::string item = std::string("  ") + items[i];
    item.resize(22, ' ');
    pc.Say(4 + i, 4, item, i == 4 ? 0x70 : 0x1F);
  }
}

int Demo(Session& s, const Command& c, std::ostream& err) {
  host::HostPc& pc = s.pc;
  s.Call("GRAPHICS", {});
  pc.StatementEnded();

  DrawDesktop(pc);
  s.Call("FNWINDOW", {Value::Integer(0), Value::Integer(0), Value::Integer(0), Value::Integer(0),
                      Value::Character("S")});
  int top = 14, left = 1, bottom = 20, right = 38;
  Box(pc, top, left, bottom, right, 0x4F);
  const char* lines[] = {"Trial balance as on 31.03.1994", "printed to REPORT.TXT",
                         "opening it in the viewer ..."};
  for (int i = 0; i < 3; ++i) pc.Say(top + 2 + i, left + 3, lines[i], 0x4F);
  pc.Pause(0.4);
  while (right < 74) {
    s.Call("FNWINDOW", {Value::Integer(top), Value::Integer(left), Value::Integer(bottom),
                        Value::Integer(right), Value::Character("R")});
    ++left;
    ++right;
    pc.Pause(0.02);
  }
  pc.Pause(1.2);
  // The viewer is as wide as the PC's screen, 80 columns, on any terminal:
  // the title says how the report's 132 are reached, and how the demo ends.
  return ViewFile(s,
                  "REPORT.TXT (the sample report)  132 columns: \x1B\x1A scroll, Esc ends the "
                  "demo",
                  c.dosName, err);
}

}  // namespace

std::vector<const char*> RoutinesOf(CommandKind kind) {
  switch (kind) {
    case CommandKind::View:
      return {"FNVIEW"};
    case CommandKind::Picture:
      return {"GRAPHICS"};
    case CommandKind::Codes:
      return {"FNDOC", "FNRDOC", "FNREV", "FNLDDOC"};
    case CommandKind::Demo:
      return {"GRAPHICS", "FNWINDOW", "FNVIEW"};
    case CommandKind::Routines:
      return {};
  }
  return {};
}

void DrawViewerTitleRows(host::HostPc& pc, const std::string& title) {
  const int columns = pc.Columns();
  const int origin =
      Viewer::kWindowOrigin / (columns * kCellBytes);  // row 3 on 80 columns, 6 on 40
  for (int r = 0; r < origin; ++r) Row(pc, r, "", 0x07);
  Row(pc, 1, " " + title, 0x0F);
  if (columns >= 80) {
    Row(pc, 24,
        " Esc Q close  \x18\x19 PgUp PgDn Home End  \x1B\x1A Shift+\x1B\x1A  Shift+PgUp PgDn "
        "colour",
        0x70);
  } else {
    Row(pc, origin - 3, " Esc Q close  \x18\x19 PgUp PgDn Home End", 0x70);
    Row(pc, origin - 2, " \x1B\x1A Shift+\x1B\x1A  Shift+PgUp PgDn colour", 0x70);
  }
}

std::optional<Command> PlanCommand(Options& o) {
  std::optional<Command> c;
  const auto& w = o.words;
  auto noMore = [&](const char* name, size_t n) {
    if (w.size() > n)
      throw BadInput(std::string(name) + " takes " + (n == 1 ? "no argument" : "one FILE") +
                     ", not '" + w[n] + "'");
  };
  if (w.empty()) {
    c = Command{CommandKind::Demo, {}, {}, {}};
  } else if (w[0] == "view") {
    if (w.size() < 2) throw BadInput("view needs a FILE");
    noMore("view", 2);
    c = Command{CommandKind::View, w[1], {}, {}};
  } else if (w[0] == "picture") {
    noMore("picture", 1);
    c = Command{CommandKind::Picture, {}, {}, {}};
  } else if (w[0] == "codes") {
    noMore("codes", 1);
    c = Command{CommandKind::Codes, {}, {}, {}};
  } else if (w[0] == "routines") {
    noMore("routines", 1);
    c = Command{CommandKind::Routines, {}, {}, {}};
  } else {
    return std::nullopt;
  }
  for (const char* name : RoutinesOf(c->kind))
    if (ProgramRun::Table().Find(name) == nullptr) throw NotBuiltIn(name);
  if (c->kind == CommandKind::View && c->file == "-") {
    // Standard input, read to its end into a private folder: the viewer
    // moves back and forth through a file. A terminal there would be read
    // to its end too, behind a blank screen, until Ctrl+D.
    if (host::StandardStreamsOnConsole().input)
      throw BadInput(
          "view - reads standard input, which is the terminal: pipe a file to it "
          "(ls -l | fnrun view -) or name the file");
    c->folder = std::make_shared<PrivateFolder>();
    ReadStandardInputAsBytes();
    if (!c->folder->Copy("STDIN.TXT", STDIN_FILENO, DosFiles::kLargestFile - 1))
      throw BadInput("standard input is larger than the viewer takes (under 4 GiB)");
    c->file = "standard input";
    c->dosName = std::string(1, Mount(o, c->folder->Path())) + ":\\STDIN.TXT";
  } else if (c->kind == CommandKind::View) {
    c->dosName = DosNameFor(o, c->file);
  }
  if (c->kind == CommandKind::Demo) {
    c->folder = std::make_shared<PrivateFolder>();
    c->folder->Write("REPORT.TXT", SampleReport());
    c->dosName = std::string(1, Mount(o, c->folder->Path())) + ":\\REPORT.TXT";
  }
  return c;
}

std::vector<std::string_view> CommandNames() { return {"view", "picture", "codes", "routines"}; }

int RunCommand(const Command& c, Session& s, std::ostream& err) {
  switch (c.kind) {
    case CommandKind::View:
      return ViewFile(s, c.file, c.dosName, err);
    case CommandKind::Picture:
      s.Call("GRAPHICS", {});
      s.pc.StatementEnded();
      return 0;
    case CommandKind::Codes:
      return Codes(s);
    case CommandKind::Demo:
      return Demo(s, c, err);
    case CommandKind::Routines:
      s.Print(RoutineList());
      return 0;
  }
  return 0;
}

}  // namespace fn::fnrun
