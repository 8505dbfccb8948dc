#include "harbour/harbour_pc.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hbapi.h"
#include "hbapicdp.h"
#include "hbapigt.h"
#include "hbgtcore.h"
#include "hbset.h"
#include "inkey.ch"
#include "setcurs.ch"

#include "host/compose.h"
#include "host/keyboard.h"
#include "platform/dos_files.h"
#include "platform/pc.h"

namespace fn::harbour {

namespace {

// Code page 437 as Harbour knows it; characters 0 to 31 and 127 stay
// themselves on Harbour's screen, as @ ... SAY leaves them.
PHB_CODEPAGE Cp437() {
  static PHB_CODEPAGE cdp = hb_cdpFind("EN");
  return cdp;
}

HB_USHORT ToScreen(uint8_t code) {
  PHB_CODEPAGE cdp = Cp437();
  return cdp != nullptr ? hb_cdpGetU16(cdp, code) : code;
}

uint8_t FromScreen(HB_USHORT wc) {
  if (wc < 0x80) return static_cast<uint8_t>(wc);
  PHB_CODEPAGE cdp = Cp437();
  return cdp != nullptr ? hb_cdpGetUC(cdp, wc, '?') : '?';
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
  PHB_CODEPAGE cdp = Cp437();
  const char32_t c = code < 0x80 || cdp == nullptr ? static_cast<char32_t>(code)
                                                   : hb_cdpGetU16(cdp, static_cast<HB_UCHAR>(code));
  auto k = host::KeyFromChar(c);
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
    char32_t c = static_cast<char32_t>(value);
    if (!HB_INKEY_ISUNICODE(code) && c >= 0x80 && Cp437() != nullptr)
      c = hb_cdpGetU16(Cp437(), static_cast<HB_UCHAR>(c));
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
  char buffer[PATH_MAX];
  const char* cwd = ::getcwd(buffer, sizeof buffer);
  struct stat st {};
  std::string now;
  if (cwd != nullptr && ::stat(cwd, &st) == 0)
    now = std::string(cwd) + '\0' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino);
  if (!now.empty() && now == followed_) return;
  Files().FollowHostDirectory(cwd != nullptr ? cwd : "");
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
  const int fd = Files().OpenCurrentDirectory();
  const bool moved = fd < 0 || ::fchdir(fd) == 0;  // another drive: Harbour stays
  if (fd >= 0) ::close(fd);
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
  int colour = 0;
  HB_BYTE attr = 0;
  HB_USHORT ch = 0;
  if (hb_gtGetScrChar(row, column, &colour, &attr, &ch) != HB_SUCCESS) return 0;
  if (attribute) return static_cast<uint8_t>(colour);
  const uint8_t code = FromScreen(ch);
  const CellFlags seen{true, code, static_cast<uint8_t>(attr & kKeptFlags)};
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
  HB_BYTE attr = 0;
  HB_USHORT ch = 0;
  hb_gtGetScrChar(row, column, &colour, &attr, &ch);
  if (attribute) {
    colour = value;
    attr &= kKeptFlags;
  } else {
    attr = FlagsFor(linear, value, afterRead, FromScreen(ch), attr);
    ch = ToScreen(value);
  }
  hb_gtPutScrChar(row, column, colour, attr, ch);
}

void HarbourPc::SetVideoMode(uint8_t mode) {
  HostPc::SetVideoMode(mode);
  // Leaving a graphics mode, the half blocks give way to the blank page.
  if (TextMode(Mode()) && (mode & 0x80) == 0) {
    BeginUpdate();
    hb_gtScrollEx(0, 0, hb_gtMaxRow(), hb_gtMaxCol(), 0x07, ' ', 0, 0);
  }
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
