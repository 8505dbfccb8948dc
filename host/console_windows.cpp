// SPDX-License-Identifier: MIT
#include "host/console_windows.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace fn::host {

namespace {

// What the console handler needs to give the console back when Ctrl+Break
// or closing the window ends the program.
HANDLE gUserBuffer = nullptr;
HANDLE gInput = nullptr;
DWORD gInputMode = 0;
bool gHaveInputMode = false;

void GiveBack() {
  if (gUserBuffer != nullptr) SetConsoleActiveScreenBuffer(gUserBuffer);
  if (gHaveInputMode) SetConsoleMode(gInput, gInputMode);
}

// Ctrl+C is a key while the run has the console: its input is not
// processed, and where a Ctrl+C comes as an event all the same (Wine's
// console on a Unix terminal sends one for the terminal's interrupt), the
// event becomes the key. Ctrl+Break, closing the console, logging off and
// shutting down give the console back and then end the program as they
// would have.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT && gHaveInputMode) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = TRUE;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = 'C';
    r.Event.KeyEvent.wVirtualScanCode = 0x2E;
    r.Event.KeyEvent.uChar.UnicodeChar = 0x03;
    r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    if (WriteConsoleInputW(gInput, &r, 1, &written) && written == 1) return TRUE;
  }
  GiveBack();
  return FALSE;
}

// No cell packs to this: a cell marked with it is written at the next draw.
constexpr uint32_t kUnwritten = 0xFFFFFFFFu;

// A cell as the console takes it: the attribute above the UTF-16 character.
uint32_t Cell(const TermCell& c) {
  // The PC's colour numbers are the console's: bit 0 blue, 1 green, 2 red,
  // 3 intensity.
  uint32_t attribute = static_cast<uint32_t>(c.fg & 0x0F) | static_cast<uint32_t>(c.bg & 0x0F) << 4;
  if (c.underline) attribute |= COMMON_LVB_UNDERSCORE;
  const char16_t glyph = c.glyph <= 0xFFFF ? static_cast<char16_t>(c.glyph) : u'?';
  return attribute << 16 | glyph;
}

SMALL_RECT Window(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(buffer, &info)) throw TerminalError("the console went away");
  return info.srWindow;
}

}  // namespace

WindowsConsole::~WindowsConsole() { Restore(); }

void WindowsConsole::Start() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(input, &mode) || !GetConsoleScreenBufferInfo(output, &info))
    throw TerminalError("standard input and output are not a console");
  HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) throw TerminalError("cannot make a console screen buffer");
  // The run's buffer is the window's size: nothing scrolls.
  const SMALL_RECT w = info.srWindow;
  SetConsoleScreenBufferSize(buffer, COORD{static_cast<SHORT>(w.Right - w.Left + 1),
                                           static_cast<SHORT>(w.Bottom - w.Top + 1)});
  gUserBuffer = output;
  gInput = input;
  gInputMode = mode;
  gHaveInputMode = true;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  if (!SetConsoleActiveScreenBuffer(buffer)) {
    CloseHandle(buffer);
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    gUserBuffer = nullptr;
    gHaveInputMode = false;
    throw TerminalError("cannot show a console screen buffer");
  }
  // Keys one at a time, unechoed, Ctrl+C among them; resizes reported.
  SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  buffer_ = buffer;
  input_ = input;
  shown_.clear();
  cursorKnown_ = false;
}

void WindowsConsole::Restore() {
  if (buffer_ == nullptr) return;
  // The run's buffer left blank with the cursor home: a console that does
  // not repaint the user's buffer (Wine's on a Unix terminal) then shows
  // a clean screen rather than the run's last one.
  HANDLE buffer = static_cast<HANDLE>(buffer_);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(buffer, &info)) {
    const SMALL_RECT w = info.srWindow;
    const DWORD cells = static_cast<DWORD>((w.Right - w.Left + 1) * (w.Bottom - w.Top + 1));
    DWORD done = 0;
    FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{w.Left, w.Top}, &done);
    FillConsoleOutputAttribute(buffer, 0x07, cells, COORD{w.Left, w.Top}, &done);
    SetConsoleCursorPosition(buffer, COORD{w.Left, w.Top});
    const CONSOLE_CURSOR_INFO shown{25, TRUE};
    SetConsoleCursorInfo(buffer, &shown);
  }
  GiveBack();
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  CloseHandle(static_cast<HANDLE>(buffer_));
  buffer_ = nullptr;
  gUserBuffer = nullptr;
  gHaveInputMode = false;
}

// Writes the cells that differ from those last written, one run of a row
// at a time, then places or hides the cursor.
void WindowsConsole::Draw(const TermImage& image) {
  HANDLE buffer = static_cast<HANDLE>(buffer_);
  const SMALL_RECT w = Window(buffer);
  if (image.columns != columns_ || image.rows != rows_ || shown_.size() != image.cells.size()) {
    columns_ = image.columns;
    rows_ = image.rows;
    shown_.assign(image.cells.size(), kUnwritten);
  }
  std::vector<CHAR_INFO> run;
  for (int row = 0; row < rows_; ++row) {
    int first = columns_, last = -1;
    for (int column = 0; column < columns_; ++column) {
      const size_t i = static_cast<size_t>(row * columns_ + column);
      if (Cell(image.cells[i]) != shown_[i]) {
        first = std::min(first, column);
        last = column;
      }
    }
    if (last < 0) continue;
    run.clear();
    for (int column = first; column <= last; ++column) {
      const size_t i = static_cast<size_t>(row * columns_ + column);
      shown_[i] = Cell(image.cells[i]);
      CHAR_INFO c;
      c.Char.UnicodeChar = static_cast<WCHAR>(shown_[i] & 0xFFFF);
      c.Attributes = static_cast<WORD>(shown_[i] >> 16);
      run.push_back(c);
    }
    SMALL_RECT to{static_cast<SHORT>(w.Left + first), static_cast<SHORT>(w.Top + row),
                  static_cast<SHORT>(w.Left + last), static_cast<SHORT>(w.Top + row)};
    if (!WriteConsoleOutputW(buffer, run.data(), COORD{static_cast<SHORT>(run.size()), 1},
                             COORD{0, 0}, &to))
      throw TerminalError("the console takes no more output");
  }
  if (!cursorKnown_ || image.cursor != cursor_) {
    cursorKnown_ = true;
    cursor_ = image.cursor;
    CONSOLE_CURSOR_INFO shape{25, cursor_.has_value()};
    if (cursor_)
      SetConsoleCursorPosition(buffer, COORD{static_cast<SHORT>(w.Left + cursor_->second),
                                             static_cast<SHORT>(w.Top + cursor_->first)});
    SetConsoleCursorInfo(buffer, &shape);
  }
}

void WindowsConsole::Show(ModelPc& pc) {
  if (!Active()) Start();
  const SMALL_RECT w = Window(static_cast<HANDLE>(buffer_));
  Draw(Compose(pc, w.Right - w.Left + 1, w.Bottom - w.Top + 1));
}

Key WindowsConsole::WaitKey(ModelPc& pc) {
  Show(pc);
  for (;;) {
    if (auto k = keys_.Next()) return *k;
    INPUT_RECORD records[32];
    DWORD n = 0;
    if (!ReadConsoleInputW(static_cast<HANDLE>(input_), records, 32, &n))
      throw TerminalError("the console gives no more keys");
    bool resized = false;
    for (DWORD i = 0; i < n; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      keys_.Add(ConsoleKeyEvent{k.wVirtualKeyCode, k.wVirtualScanCode,
                                static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState},
                k.wRepeatCount);
    }
    // A new size, whether the console said so or not: the buffer follows
    // the window, and every cell is written anew.
    HANDLE buffer = static_cast<HANDLE>(buffer_);
    const SMALL_RECT w = Window(buffer);
    if (resized || w.Right - w.Left + 1 != columns_ || w.Bottom - w.Top + 1 != rows_) {
      SetConsoleScreenBufferSize(buffer, COORD{static_cast<SHORT>(w.Right - w.Left + 1),
                                               static_cast<SHORT>(w.Bottom - w.Top + 1)});
      shown_.clear();
      cursorKnown_ = false;
      Show(pc);
    }
  }
}

void WindowsConsole::Bell() {
  HANDLE to = Active() ? static_cast<HANDLE>(buffer_) : GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  WriteConsoleW(to, L"\a", 1, &written, nullptr);
}

bool WindowsConsole::OffersMouse() { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }

namespace {
// A handle is the console's when the console has a mode for it: msvcrt's
// isatty() answers true for any character device, NUL among them.
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}
}  // namespace

StandardStreams StandardStreamsOnConsole() {
  return {IsConsole(STD_INPUT_HANDLE), IsConsole(STD_OUTPUT_HANDLE)};
}

std::unique_ptr<Console> MakeUserConsole() { return std::make_unique<WindowsConsole>(); }

}  // namespace fn::host
