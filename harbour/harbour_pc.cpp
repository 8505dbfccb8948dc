// SPDX-License-Identifier: MIT
#include "harbour/harbour_pc.h"

#include <optional>
#include <string>
#include <vector>

#include "hbapi.h"
#include "hbapigt.h"
#include "hbgtcore.h"
#include "hbset.h"
#include "inkey.ch"
#include "setcurs.ch"

#include "host/compose.h"
#include "host/keyboard.h"
#include "drives/dos_files.h"
#include "drives/host_files.h"
#include "platform/cp437_codes.h"
#include "platform/pc.h"

namespace fn::harbour {

namespace {

// Harbour's screen holds Unicode; the PC's cells code page 437, through the
// one table. Codes 0 to 127 stay themselves, as @ ... SAY leaves them.
HB_USHORT ToScreen(uint8_t code) {
  return static_cast<HB_USHORT>(code < 0x80 ? code : Cp437ToUnicode(code));
}

// A character without a code (a program's Cyrillic) reads as `?`, as
// Harbour's own screen functions read it in code page 437. The codes of
// all of Harbour's 16-bit characters are worked out once, as the one table
// gives them, so a page of box drawing costs a lookup a cell.
uint8_t FromScreen(HB_USHORT wc) {
  if (wc < 0x80) return static_cast<uint8_t>(wc);
  static const std::vector<uint8_t> kCodes = [] {
    std::vector<uint8_t> codes(0x10000, static_cast<uint8_t>('?'));
    for (int code = 255; code >= 1; --code) {  // the lowest code of a character wins
      const char32_t c = Cp437ToUnicode(static_cast<uint8_t>(code));
      if (c >= 0x80 && c < codes.size()) codes[c] = static_cast<uint8_t>(code);
    }
    return codes;
  }();
  return kCodes[wc];
}

// A key's character code from Harbour: Unicode, or a byte of code page 437.
char32_t KeyCharacter(char32_t c, bool unicode) {
  return unicode || c < 0x80 || c > 0xFF ? c : Cp437ToUnicode(static_cast<uint8_t>(c));
}

bool TextMode(uint8_t mode) { return mode <= 3 || mode == kMonoMode; }

// A graphics mode on Harbour's screen exactly as fnrun shows it on a
// terminal of the same size: the same scaling, half blocks and colours.
void ShowPicture(ModelPc& pc) {
  const host::TermImage image = host::Compose(pc, hb_gtMaxCol() + 1, hb_gtMaxRow() + 1);
  hb_gtDispBegin();
  for (int r = 0; r < image.rows; ++r)
    for (int c = 0; c < image.columns; ++c) {
      const host::TermCell& cell = image.At(r, c);
      hb_gtPutScrChar(r, c, cell.bg << 4 | cell.fg, 0, static_cast<HB_USHORT>(cell.glyph));
    }
  hb_gtDispEnd();
  hb_gtFlush();
}

host::TermKey ExtendedKey(int kx, bool* known) {
  *known = true;
  switch (kx) {
    case HB_KX_UP:
      return host::TermKey::Up;
    case HB_KX_DOWN:
      return host::TermKey::Down;
    case HB_KX_LEFT:
      return host::TermKey::Left;
    case HB_KX_RIGHT:
      return host::TermKey::Right;
    case HB_KX_HOME:
      return host::TermKey::Home;
    case HB_KX_END:
      return host::TermKey::End;
    case HB_KX_PGUP:
      return host::TermKey::PgUp;
    case HB_KX_PGDN:
      return host::TermKey::PgDn;
    case HB_KX_INS:
      return host::TermKey::Ins;
    case HB_KX_DEL:
      return host::TermKey::Del;
    case HB_KX_CENTER:
      return host::TermKey::PadCentre;
    default:
      break;
  }
  if (kx >= HB_KX_F1 && kx <= HB_KX_F10)
    return static_cast<host::TermKey>(static_cast<int>(host::TermKey::F1) + kx - HB_KX_F1);
  *known = false;
  return host::TermKey::Home;
}

// A standard inkey code. Where inkey.ch gives a code two meanings it is the
// cursor key: 3 is PgDn, not Ctrl+C; 5 Up, 18 PgUp, 24 Down.
bool KeyFromStandard(int code, Key* key) {
  struct Standard {
    int code;
    host::TermKey key;
  };
  // clang-format off
  static constexpr Standard kCursor[] = {
      {K_UP, host::TermKey::Up},       {K_DOWN, host::TermKey::Down},
      {K_LEFT, host::TermKey::Left},   {K_RIGHT, host::TermKey::Right},
      {K_HOME, host::TermKey::Home},   {K_END, host::TermKey::End},
      {K_PGUP, host::TermKey::PgUp},   {K_PGDN, host::TermKey::PgDn},
      {K_INS, host::TermKey::Ins},     {K_DEL, host::TermKey::Del},
      {K_F1, host::TermKey::F1},       {K_F2, host::TermKey::F2},
      {K_F3, host::TermKey::F3},       {K_F4, host::TermKey::F4},
      {K_F5, host::TermKey::F5},       {K_F6, host::TermKey::F6},
      {K_F7, host::TermKey::F7},       {K_F8, host::TermKey::F8},
      {K_F9, host::TermKey::F9},       {K_F10, host::TermKey::F10},
  };
  // clang-format on
  for (const Standard& s : kCursor)
    if (s.code == code) {
      *key = host::KeyFromTermKey(s.key);
      return true;
    }
  if (code < 0 || code > 0xFF) return false;
  // Esc, Enter, Tab, Backspace and the characters, the PC's own codes.
  auto k = host::KeyFromChar(KeyCharacter(static_cast<char32_t>(code), false));
  if (!k) return false;
  *key = *k;
  return true;
}

}  // namespace

bool KeyFromHarbour(int code, Key* key) {
  if (!HB_INKEY_ISEXT(code)) return KeyFromStandard(code, key);
  const int flags = HB_INKEY_FLAGS(code);
  const int value = HB_INKEY_VALUE(code);
  host::Modifiers mods;
  mods.shift = (flags & HB_KF_SHIFT) != 0;
  mods.ctrl = (flags & HB_KF_CTRL) != 0;
  mods.alt = (flags & HB_KF_ALT) != 0;
  // Above the function and edit keys an extended key is a character with
  // its modifiers, as terminals give Ctrl+C.
  const bool character =
      HB_INKEY_ISCHAR(code) || HB_INKEY_ISUNICODE(code) || (HB_INKEY_ISKEY(code) && value >= 0x20);
  if (HB_INKEY_ISKEY(code) && !character) {
    switch (value) {
      case HB_KX_ESC:
        *key = {0x1B, 0x01, mods.shift};
        return true;
      case HB_KX_ENTER:
        *key = {0x0D, 0x1C, mods.shift};
        return true;
      case HB_KX_TAB:
        *key = {0x09, 0x0F, mods.shift};
        return true;
      case HB_KX_BS:
        *key = {0x08, 0x0E, mods.shift};
        return true;
      default:
        break;
    }
    bool known = false;
    const host::TermKey k = ExtendedKey(value, &known);
    if (!known) return false;
    *key = host::KeyFromTermKey(k, mods);
    return true;
  }
  if (character) {
    char32_t c = KeyCharacter(static_cast<char32_t>(value), HB_INKEY_ISUNICODE(code));
    // Ctrl with a letter is its control character: Ctrl+C is 03h with the
    // scan code of C, apart from PgDn.
    if (mods.ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c &= 0x1F;
    auto k = host::KeyFromChar(c);
    if (!k) return false;
    *key = *k;
    key->shift = key->shift || mods.shift;
    return true;
  }
  return false;
}

void HarbourConsole::Show(ModelPc& pc) {
  if (!TextMode(pc.Mode())) {
    ShowPicture(pc);
  } else {
    hb_gtFlush();
  }
}

Key HarbourConsole::WaitKey(ModelPc& pc) {
  auto& hpc = static_cast<HarbourPc&>(pc);
  hpc.KeyWaitStarts();
  Show(pc);
  Key key;
  for (;;) {
    const int code = hb_inkey(HB_TRUE, 0.0, INKEY_KEYBOARD | HB_INKEY_EXT);
    if (KeyFromHarbour(code, &key)) break;
  }
  hpc.KeyWaitEnds();
  return key;
}

// The terminal's bell, at once: a tone's length is paced by the PC as it
// sounds, as in fnrun, never by the bell.
void HarbourConsole::Bell() {
  PHB_GT gt = hb_gt_Base();
  if (gt == nullptr) return;
  HB_GTSELF_BELL(gt);
  hb_gt_BaseFree(gt);
}

bool HarbourConsole::OffersMouse() { return hb_mouseIsPresent(); }

namespace {

// The directory the program started in, taken as it loads, before any of
// its code can change directory: drive C: unless FNSETDRIVE names another.
const std::filesystem::path& StartDirectory() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path d = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : d;
  }();
  return dir;
}
[[maybe_unused]] const bool kStartTaken = !StartDirectory().empty();

host::HostSettings Settings(HarbourConsole& console) {
  host::HostSettings s;
  s.console = &console;
  s.drives = {{'C', StartDirectory()}};
  return s;
}

}  // namespace

HarbourPc::HarbourPc(HarbourConsole& console) : HostPc(Settings(console)) { RedirectVideo(true); }

void HarbourPc::SetDrives(std::map<char, std::filesystem::path> drives) {
  if (drives.count('C') == 0) drives['C'] = StartDirectory();
  ReplaceFiles(std::make_unique<DosFiles>(drives));
  followed_.clear();
}

// Harbour's current directory is the process's. Taken again only when it
// changed since DOS last took it (another path, or another directory at
// the same path).
void HarbourPc::FollowHarbour() {
  const std::string cwd = host_files::CurrentDirectory();
  const std::optional<host_files::Identity> id = host_files::IdentityOf(cwd);
  std::string now;
  if (!cwd.empty() && id)
    now = cwd + '\0' + std::to_string(id->volume) + ':' + std::to_string(id->index);
  if (!now.empty() && now == followed_) return;
  Files().FollowHostDirectory(cwd);
  followed_ = now;
}

DosAnswer HarbourPc::MakeDirectory(const char* path) {
  FollowHarbour();
  // As Harbour names what it makes: SET DIRCASE, and for the last name of
  // a path SET FILECASE where DIRCASE is mixed.
  const int dirCase = hb_setGetDirCase();
  const int madeCase = dirCase != HB_SET_CASE_MIXED ? dirCase : hb_setGetFileCase();
  Files().SetLowerCaseNames(madeCase == HB_SET_CASE_LOWER);
  return HostPc::MakeDirectory(path);
}

DosAnswer HarbourPc::RemoveDirectory(const char* path) {
  FollowHarbour();
  return HostPc::RemoveDirectory(path);
}

// A change on the current drive moves the program too, through the
// directory DOS opened, so Harbour's file functions follow it.
DosAnswer HarbourPc::ChangeDirectory(const char* path) {
  FollowHarbour();
  DosAnswer answer = HostPc::ChangeDirectory(path);
  if (!answer.ok) return answer;
  // fchdir on POSIX hosts; another drive: Harbour stays.
  const host_files::Object dir = Files().OpenCurrentDirectory();
  const bool moved = !dir || host_files::EnterDirectory(dir);
  followed_.clear();
  if (!moved) {
    FollowHarbour();
    return {false, dos_error::kPathNotFound};
  }
  return answer;
}

DosAnswer HarbourPc::Open(const char* name, uint8_t access) {
  FollowHarbour();
  return HostPc::Open(name, access);
}

// Harbour's screen is looked at only when a routine touches video memory,
// and one display update holds all that it draws: a routine that leaves
// the screen alone (FNLDDOC in an index key) costs Harbour's screen nothing.
void HarbourPc::MeasureScreen() {
  if (measured_) return;
  maxRow_ = hb_gtMaxRow();
  maxCol_ = hb_gtMaxCol();
  measured_ = true;
}

void HarbourPc::BeginUpdate() {
  if (updating_ || depth_ == 0) return;
  hb_gtDispBegin();
  updating_ = true;
}

void HarbourPc::EndUpdate() {
  if (!updating_) return;
  hb_gtDispEnd();
  hb_gtFlush();
  updating_ = false;
}

void HarbourPc::KeyWaitStarts() { EndUpdate(); }

// The screen may have changed size while the user looked at it.
void HarbourPc::KeyWaitEnds() { measured_ = false; }

bool HarbourPc::OnScreen(uint32_t linear, int* row, int* column, bool* attribute) {
  const uint8_t mode = Mode();
  if (!TextMode(mode)) return false;
  const uint32_t base = LinearAddress(TextSegmentOf(mode), 0);
  if (linear < base || linear - base >= 0x8000) return false;
  const uint32_t offset = linear - base;
  const int columns = Columns() == 0 ? kTextColumns : Columns();
  const int cell = static_cast<int>(offset / kCellBytes);
  *row = cell / columns;
  *column = cell % columns;
  *attribute = (offset & 1) != 0;
  MeasureScreen();
  return *row <= maxRow_ && *column <= maxCol_;
}

uint8_t HarbourPc::VideoRead(uint32_t linear) {
  int row, column;
  bool attribute;
  justRead_ = false;
  if (!OnScreen(linear, &row, &column, &attribute)) return HostPc::VideoRead(linear);
  Cell cell;
  HB_BYTE flags = 0;
  HB_USHORT character = 0;
  cell.read = hb_gtGetScrChar(row, column, &cell.colour, &flags, &character) == HB_SUCCESS;
  cell.flags = flags;
  cell.character = character;
  return TakeByte(linear, cell);
}

// The character byte read is remembered with the cell's flags, for the
// writes that follow; the attribute byte is the cell's colour.
uint8_t HarbourPc::TakeByte(uint32_t linear, const Cell& cell) {
  justRead_ = false;
  if (!cell.read) return 0;
  if ((linear & 1) != 0) return static_cast<uint8_t>(cell.colour);
  const uint8_t code = FromScreen(cell.character);
  const CellFlags seen{true, code, static_cast<uint8_t>(cell.flags & kKeptFlags)};
  lastRead_ = seen;
  readFlags_[CellIndex(linear)].Saw(seen);
  justRead_ = true;
  return code;
}

// A character written takes Harbour's flags (box drawing, shadow) from the
// cell it came from: the one read just before when it is that character (a
// move); else the cell keeps its own when it holds that character already,
// or takes those it had when one of the last two characters read there was
// this one (a background put back from a snapshot). Any other has none.
uint8_t HarbourPc::FlagsFor(uint32_t linear, uint8_t code, bool afterRead, uint8_t current,
                            uint8_t flags) const {
  if (afterRead && lastRead_.code == code) return lastRead_.flags;
  if (current == code) return static_cast<uint8_t>(flags & kKeptFlags);
  const CellFlags* seen = readFlags_[CellIndex(linear)].Of(code);
  return seen != nullptr ? seen->flags : 0;
}

void HarbourPc::VideoWrite(uint32_t linear, uint8_t value) {
  int row, column;
  bool attribute;
  const bool afterRead = justRead_;
  justRead_ = false;
  if (!OnScreen(linear, &row, &column, &attribute)) return HostPc::VideoWrite(linear, value);
  BeginUpdate();
  int colour = 0;
  HB_BYTE flags = 0;
  HB_USHORT character = 0;
  hb_gtGetScrChar(row, column, &colour, &flags, &character);
  Cell cell{true, colour, flags, character};
  justRead_ = afterRead;
  GiveByte(linear, value, cell);
  hb_gtPutScrChar(row, column, cell.colour, cell.flags, cell.character);
}

void HarbourPc::GiveByte(uint32_t linear, uint8_t value, Cell& cell) {
  const bool afterRead = justRead_;
  justRead_ = false;
  if ((linear & 1) != 0) {
    cell.colour = value;
    cell.flags &= kKeptFlags;
  } else {
    cell.flags = FlagsFor(linear, value, afterRead, FromScreen(cell.character), cell.flags);
    cell.character = ToScreen(value);
  }
}

// Harbour's screen taken once for a bulk operation. The cell last reached
// is held, so the two bytes of a cell cost one read and at most one write.
class HarbourPc::Screen {
 public:
  Screen(uint32_t page, int columns) : gt_(hb_gt_Base()), page_(page), columns_(columns) {}
  ~Screen() {
    if (gt_ == nullptr) return;
    Put();
    hb_gt_BaseFree(gt_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool Taken() const { return gt_ != nullptr; }

  int CellOf(uint32_t linear) const { return static_cast<int>((linear - page_) / 2); }
  void Get(int cell, Cell& into) {
    int colour = 0;
    HB_BYTE flags = 0;
    HB_USHORT character = 0;
    into.read =
        HB_GTSELF_GETSCRCHAR(gt_, cell / columns_, cell % columns_, &colour, &flags, &character);
    into.colour = colour;
    into.flags = flags;
    into.character = character;
  }
  // A whole cell written at once; the cell held is written back first.
  void Set(int cell, const Cell& from) {
    Flush();
    HB_GTSELF_PUTSCRCHAR(gt_, cell / columns_, cell % columns_, from.colour, from.flags,
                         from.character);
  }
  // The cell held written back now, and none held.
  void Flush() {
    Put();
    held_ = -1;
  }
  // The cell of the byte; changed, it is written back once another cell
  // is reached or the operation ends.
  Cell& At(uint32_t linear, bool change) {
    const int cell = CellOf(linear);
    if (cell != held_) {
      Put();
      held_ = cell;
      Get(cell, cell_);
    }
    changed_ = changed_ || change;
    return cell_;
  }

 private:
  void Put() {
    if (!changed_) return;
    HB_GTSELF_PUTSCRCHAR(gt_, held_ / columns_, held_ % columns_, cell_.colour, cell_.flags,
                         cell_.character);
    changed_ = false;
  }

  PHB_GT gt_;
  uint32_t page_;
  int columns_;
  int held_ = -1;
  bool changed_ = false;
  Cell cell_;
};

bool HarbourPc::SpanOnScreen(uint16_t segment, uint16_t offset, uint32_t count, uint32_t* page) {
  const uint8_t mode = Mode();
  if (count == 0 || !TextMode(mode) || offset + count > 0x10000u) return false;
  const uint32_t base = LinearAddress(TextSegmentOf(mode), 0);
  const uint32_t first = LinearAddress(segment, offset);
  if (first < base || first - base + count > 0x8000) return false;
  const int columns = Columns() == 0 ? kTextColumns : Columns();
  MeasureScreen();
  const uint32_t lastCell = (first - base + count - 1) / kCellBytes;
  if (maxCol_ < columns - 1 || static_cast<int>(lastCell / columns) > maxRow_) return false;
  *page = base;
  return true;
}

void HarbourPc::ReadBytes(uint16_t segment, uint16_t offset, uint8_t* bytes, uint16_t count) {
  uint32_t page;
  if (!SpanOnScreen(segment, offset, count, &page))
    return HostPc::ReadBytes(segment, offset, bytes, count);
  Screen screen(page, Columns() == 0 ? kTextColumns : Columns());
  if (!screen.Taken()) return HostPc::ReadBytes(segment, offset, bytes, count);
  const uint32_t first = LinearAddress(segment, offset);
  if (((offset | count) & 1) != 0) {
    for (uint32_t i = 0; i < count; ++i) bytes[i] = TakeByte(first + i, screen.At(first + i, false));
    return;
  }
  // Whole cells: each read once, its two bytes as the byte form gives them.
  Cell cell;
  for (uint32_t i = 0, at = screen.CellOf(first); i < count; i += 2, ++at) {
    screen.Get(static_cast<int>(at), cell);
    bytes[i] = TakeByte(first + i, cell);
    bytes[i + 1] = cell.read ? static_cast<uint8_t>(cell.colour) : 0;
  }
  justRead_ = false;
}

void HarbourPc::ReadCharacters(uint16_t segment, uint16_t offset, uint8_t* characters,
                               uint16_t count) {
  uint32_t page;
  if (!SpanOnScreen(segment, offset, 2u * count - 1, &page))
    return HostPc::ReadCharacters(segment, offset, characters, count);
  Screen screen(page, Columns() == 0 ? kTextColumns : Columns());
  if (!screen.Taken()) return HostPc::ReadCharacters(segment, offset, characters, count);
  const uint32_t first = LinearAddress(segment, offset);
  for (uint32_t i = 0; i < count; ++i)
    characters[i] = TakeByte(first + 2 * i, screen.At(first + 2 * i, false));
}

void HarbourPc::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes,
                           uint16_t count) {
  WriteBlock(segment, offset, bytes, count, 1, 0);
}

// The rows of a block one after another, each byte as WriteByte writes it.
void HarbourPc::WriteBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes,
                           uint16_t width, uint16_t rows, uint16_t stride) {
  if (width == 0 || rows == 0) return;
  const uint32_t span = static_cast<uint32_t>(rows - 1) * stride + width;
  auto byBytes = [&] {
    for (uint16_t i = 0; i < rows; ++i)
      HostPc::WriteBytes(segment, static_cast<uint16_t>(offset + i * stride), bytes + i * stride,
                         width);
  };
  uint32_t page;
  if (!SpanOnScreen(segment, offset, span, &page)) return byBytes();
  BeginUpdate();
  Screen screen(page, Columns() == 0 ? kTextColumns : Columns());
  if (!screen.Taken()) return byBytes();
  for (uint16_t r = 0; r < rows; ++r) {
    const uint32_t first = LinearAddress(segment, static_cast<uint16_t>(offset + r * stride));
    const uint8_t* row = bytes + r * stride;
    for (uint32_t i = 0; i < width; ++i) GiveByte(first + i, row[i], screen.At(first + i, true));
  }
}

void HarbourPc::FillWords(uint16_t segment, uint16_t offset, uint16_t word, uint16_t count) {
  uint32_t page;
  if (!SpanOnScreen(segment, offset, 2u * count, &page))
    return HostPc::FillWords(segment, offset, word, count);
  BeginUpdate();
  Screen screen(page, Columns() == 0 ? kTextColumns : Columns());
  if (!screen.Taken()) return HostPc::FillWords(segment, offset, word, count);
  const uint32_t first = LinearAddress(segment, offset);
  for (uint32_t i = 0; i < 2u * count; ++i)
    GiveByte(first + i, static_cast<uint8_t>(i % 2 == 0 ? word : word >> 8),
             screen.At(first + i, true));
}

// A move of whole cells: every source cell is read before any is written,
// as memmove reads each byte before it is written over. Byte by byte, a
// cell's character then takes the flags of the cell it came from and its
// attribute byte the colour, whatever the target held: so each target
// cell is the source cell as it stood, written once, and each source cell
// is remembered as read, in the order the byte form reads them.
void HarbourPc::MoveBytes(uint16_t segment, uint16_t to, uint16_t from, uint16_t count) {
  MoveBlock(segment, to, from, count, 1, 0);
}

void HarbourPc::MoveBlock(uint16_t segment, uint16_t to, uint16_t from, uint16_t width,
                          uint16_t rows, uint16_t stride) {
  if (width == 0 || rows == 0 || to == from) return;
  const uint32_t span = static_cast<uint32_t>(rows - 1) * stride + width;
  uint32_t page, unused;
  // The rows in the order that reads each before it is written over.
  const bool back = static_cast<uint16_t>(to - from) < static_cast<uint32_t>(rows) * stride;
  auto offsetOf = [&](uint16_t i) {
    return static_cast<uint16_t>((back ? rows - 1 - i : i) * stride);
  };
  auto byBytes = [&] {
    for (uint16_t i = 0; i < rows; ++i)
      HostPc::MoveBytes(segment, static_cast<uint16_t>(to + offsetOf(i)),
                        static_cast<uint16_t>(from + offsetOf(i)), width);
  };
  if (((to | from | width | stride) & 1) != 0 || !SpanOnScreen(segment, from, span, &page) ||
      !SpanOnScreen(segment, to, span, &unused))
    return byBytes();
  BeginUpdate();
  Screen screen(page, Columns() == 0 ? kTextColumns : Columns());
  if (!screen.Taken()) return byBytes();
  for (uint16_t i = 0; i < rows; ++i)
    MoveCells(screen, LinearAddress(segment, static_cast<uint16_t>(from + offsetOf(i))),
              LinearAddress(segment, static_cast<uint16_t>(to + offsetOf(i))), width / 2u);
}

void HarbourPc::MoveCells(Screen& screen, uint32_t source, uint32_t target, uint32_t cells) {
  moved_.resize(cells);
  const int firstSource = screen.CellOf(source), firstTarget = screen.CellOf(target);
  for (uint32_t k = 0; k < cells; ++k) {
    screen.Get(firstSource + static_cast<int>(k), moved_[k]);
    if (!moved_[k].read) return MoveCellsByBytes(screen, source, target, cells);
  }
  auto move = [&](uint32_t k) {
    Cell& cell = moved_[k];
    const uint8_t code = FromScreen(cell.character);
    const CellFlags seen{true, code, static_cast<uint8_t>(cell.flags & kKeptFlags)};
    lastRead_ = seen;
    readFlags_[CellIndex(source + 2 * k)].Saw(seen);
    cell.flags = seen.flags;
    cell.character = ToScreen(code);
    screen.Set(firstTarget + static_cast<int>(k), cell);
  };
  if (target < source || target - source >= 2 * cells) {
    for (uint32_t k = 0; k < cells; ++k) move(k);
  } else {
    for (uint32_t k = cells; k-- > 0;) move(k);
  }
  justRead_ = false;
}

// Where a source cell could not be read, each byte goes as the byte form
// takes it.
void HarbourPc::MoveCellsByBytes(Screen& screen, uint32_t source, uint32_t target,
                                 uint32_t cells) {
  auto move = [&](uint32_t k, bool forwards) {
    const uint32_t from = source + 2 * k, to = target + 2 * k;
    Cell& cell = screen.At(to, true);
    for (uint32_t b = 0; b < 2; ++b) {
      const uint32_t i = forwards ? b : 1 - b;
      GiveByte(to + i, TakeByte(from + i, moved_[k]), cell);
    }
  };
  if (target < source || target - source >= 2 * cells) {
    for (uint32_t k = 0; k < cells; ++k) move(k, true);
  } else {
    for (uint32_t k = cells; k-- > 0;) move(k, false);
  }
  screen.Flush();
}

void HarbourPc::SetVideoMode(uint8_t mode) {
  HostPc::SetVideoMode(mode);
  // Leaving a graphics mode, the half blocks give way to the blank page.
  if (TextMode(Mode()) && (mode & 0x80) == 0) {
    BeginUpdate();
    hb_gtScrollEx(0, 0, hb_gtMaxRow(), hb_gtMaxCol(), 0x07, ' ', 0, 0);
  }
  // A mode set homes the cursor and gives it its normal shape, as the
  // BIOS does; Harbour's Row(), Col() and SetCursor() then say so.
  hb_gtSetPos(0, 0);
  hb_gtSetCursor(SC_NORMAL);
}

CursorInfo HarbourPc::ReadCursor(uint8_t page) {
  CursorInfo info = HostPc::ReadCursor(page);
  if (page != 0) return info;
  int row = 0, column = 0, shape = SC_NORMAL;
  hb_gtGetPos(&row, &column);
  hb_gtGetCursor(&shape);
  info.row = static_cast<uint8_t>(row);
  info.column = static_cast<uint8_t>(column);
  // The shapes of a colour adapter's eight scan lines; a hidden cursor
  // starts at 20h, as the BIOS keeps it.
  switch (shape) {
    case SC_NONE:
      info.start = 0x20;
      info.end = 0x00;
      break;
    case SC_INSERT:
      info.start = 0x04;
      info.end = 0x07;
      break;
    case SC_SPECIAL1:
      info.start = 0x00;
      info.end = 0x07;
      break;
    case SC_SPECIAL2:
      info.start = 0x00;
      info.end = 0x03;
      break;
    default:
      info.start = 0x06;
      info.end = 0x07;
      break;
  }
  return info;
}

}  // namespace fn::harbour
