// SPDX-License-Identifier: MIT
#define NCURSES_WIDECHAR 1
#include "host/console_posix.h"

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <curses.h>

#include "host/colours.h"
#include "host/keyboard.h"
#include "host/terminfo_posix.h"

namespace fn::host {

namespace {
constexpr cc_t kCtrlC = 0x03;

// What a signal handler needs to give the terminal back: the modes the shell
// had and the terminal's strings for leaving the alternate screen. Kept in
// fixed storage, since a handler may only write and set modes.
struct termios gShellModes;
bool gHaveShellModes = false;
char gLeave[512];
size_t gLeaveLength = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction gPrevious[std::size(kSignals)];
bool gInstalled[std::size(kSignals)] = {};

// Ctrl+Z: the terminal is given back as on leaving, the process stops, and
// when it goes on the terminal is taken again and every cell written anew
// (the writer's cells are not ncurses's, so ncurses cannot repaint them). A
// SIGWINCH to ourselves makes the waiting key read return.
char gEnter[256];
size_t gEnterLength = 0;
struct termios gProgramModes;
bool gHaveProgramModes = false;
volatile sig_atomic_t gResumed = 0;
struct sigaction gPreviousSuspend;
bool gSuspendInstalled = false;

// The modes with Ctrl+C an interrupt, set by the timer that Busy arms.
struct termios gBusyModes;
bool gHaveBusyModes = false;
volatile sig_atomic_t gBusyApplied = 0;
struct sigaction gPreviousAlarm;
bool gAlarmInstalled = false;
constexpr long kBusyAfterMicroseconds = 250000;

extern "C" void GoBusy(int) {
  const int saved = errno;
  if (gHaveBusyModes) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gBusyModes);
    gBusyApplied = 1;
  }
  errno = saved;
}

void Put(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

extern "C" void Suspend(int) {
  const int saved = errno;
  Put(gLeave, gLeaveLength);
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
  struct sigaction stop, ours;
  std::memset(&stop, 0, sizeof stop);
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);
  // Going on.
  sigaction(SIGTSTP, &ours, nullptr);
  if (gHaveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
  Put(gEnter, gEnterLength);
  gResumed = 1;
  kill(getpid(), SIGWINCH);
  errno = saved;
}

extern "C" void GiveBackAndDie(int sig) {
  if (gLeaveLength > 0) {
    ssize_t written = write(STDOUT_FILENO, gLeave, gLeaveLength);
    (void)written;
  }
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallHandlers() {
  {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = GoBusy;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    gAlarmInstalled = sigaction(SIGALRM, &sa, &gPreviousAlarm) == 0;
  }
  struct sigaction now;
  sigaction(SIGTSTP, nullptr, &now);
  if (now.sa_handler != SIG_IGN) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = Suspend;
    sigemptyset(&sa.sa_mask);
    gSuspendInstalled = sigaction(SIGTSTP, &sa, &gPreviousSuspend) == 0;
  }
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction now;
    sigaction(kSignals[i], nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;  // as under nohup: stays ignored
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = GiveBackAndDie;
    sigemptyset(&sa.sa_mask);
    gInstalled[i] = sigaction(kSignals[i], &sa, &gPrevious[i]) == 0;
  }
}

void RemoveHandlers() {
  struct itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
  if (gAlarmInstalled) sigaction(SIGALRM, &gPreviousAlarm, nullptr);
  gAlarmInstalled = false;
  gHaveBusyModes = false;
  gBusyApplied = 0;
  if (gSuspendInstalled) sigaction(SIGTSTP, &gPreviousSuspend, nullptr);
  gSuspendInstalled = false;
  for (size_t i = 0; i < std::size(kSignals); ++i)
    if (gInstalled[i]) {
      sigaction(kSignals[i], &gPrevious[i], nullptr);
      gInstalled[i] = false;
    }
}

void AddString(const char* capability, char* to, size_t size, size_t& length) {
  const char* s = tigetstr(capability);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const size_t n = std::strlen(s);
  if (length + n > size) return;
  std::memcpy(to + length, s, n);
  length += n;
}

// Box drawing needs a UTF-8 locale; where none is set, C.UTF-8 stands in.
void UseUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::optional<TermKey> Named(int code) {
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
      return TermKey::Home;
    case KEY_END:
    case KEY_C1:
      return TermKey::End;
    case KEY_UP:
      return TermKey::Up;
    case KEY_DOWN:
      return TermKey::Down;
    case KEY_LEFT:
      return TermKey::Left;
    case KEY_RIGHT:
      return TermKey::Right;
    case KEY_PPAGE:
    case KEY_A3:
      return TermKey::PgUp;
    case KEY_NPAGE:
    case KEY_C3:
      return TermKey::PgDn;
    case KEY_IC:
      return TermKey::Ins;
    case KEY_DC:
      return TermKey::Del;
    case KEY_B2:
      return TermKey::PadCentre;
    case KEY_ENTER:
      return TermKey::PadEnter;
    case KEY_BTAB:
      return TermKey::BackTab;
    default:
      return std::nullopt;
  }
}

// The shifted keys that terminal descriptions name.
std::optional<TermKey> Shifted(int code) {
  switch (code) {
    case KEY_SHOME:
      return TermKey::Home;
    case KEY_SEND:
      return TermKey::End;
    case KEY_SR:
      return TermKey::Up;
    case KEY_SF:
      return TermKey::Down;
    case KEY_SLEFT:
      return TermKey::Left;
    case KEY_SRIGHT:
      return TermKey::Right;
    case KEY_SPREVIOUS:
      return TermKey::PgUp;
    case KEY_SNEXT:
      return TermKey::PgDn;
    case KEY_SIC:
      return TermKey::Ins;
    case KEY_SDC:
      return TermKey::Del;
    default:
      return std::nullopt;
  }
}

}  // namespace

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Start() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)
    throw TerminalError("standard input and output are not a terminal");
  UseUtf8();
  if (auto why = TerminalUnusable()) throw TerminalError(*why);
  gHaveShellModes = tcgetattr(STDIN_FILENO, &gShellModes) == 0;
  InstallHandlers();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RemoveHandlers();
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")");
  }
  set_term(screen_);
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    RemoveHandlers();
    const char* term = std::getenv("TERM");
    throw TerminalError(std::string("this terminal (TERM=") + (term ? term : "") +
                        ") cannot place the cursor: run with --headless");
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  // Ctrl+C is a key for the routines, and so are Ctrl+S and Ctrl+Q;
  // Ctrl+Backslash still quits.
  // While a routine works rather than waits for a key, Ctrl+C interrupts
  // the program, as in any other: see WaitKey.
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    gBusyModes = modes;
    if (gBusyModes.c_cc[VINTR] == _POSIX_VDISABLE) gBusyModes.c_cc[VINTR] = kCtrlC;
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
    gHaveBusyModes = true;
  }
  // ncurses reads the keys and clears the screen once; every cell after
  // that is the writer's, and the cursor too.
  leaveok(stdscr, TRUE);
  wrefresh(stdscr);
  writer_.emplace(TerminfoStrings());
  extraKeyBase_ = KEY_MAX + 1;
  const auto& extra = ExtraKeySequences();
  for (size_t i = 0; i < extra.size(); ++i)
    define_key(extra[i].sequence.c_str(), extraKeyBase_ + static_cast<int>(i));
  gLeaveLength = 0;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"})
    AddString(cap, gLeave, sizeof gLeave, gLeaveLength);
  gEnterLength = 0;
  for (const char* cap : {"smcup", "smkx"}) AddString(cap, gEnter, sizeof gEnter, gEnterLength);
  gHaveProgramModes = tcgetattr(STDIN_FILENO, &gProgramModes) == 0;
  Busy(true);
}

// Ctrl+C is the routine's key while it waits for one, and an interrupt
// once it has worked for a while without waiting (End on a huge file): a
// long piece of work can always be stopped, and a key typed quickly after
// another stays a key. The interrupt gives the terminal back and ends the
// program by SIGINT, as the handlers above do for every such signal.
void TerminalConsole::Busy(bool busy) {
  if (!gHaveBusyModes || !gHaveProgramModes) return;
  struct itimerval timer = {};
  if (busy) {
    timer.it_value.tv_usec = kBusyAfterMicroseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
    return;
  }
  setitimer(ITIMER_REAL, &timer, nullptr);
  if (gBusyApplied != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &gProgramModes);
    gBusyApplied = 0;
  }
}

void TerminalConsole::Restore() {
  if (screen_ == nullptr) return;
  Busy(false);  // no timer may set the program's modes once the shell's are back
  // The writer's colours and hidden cursor are unknown to ncurses.
  if (writer_) Send(writer_->Leave());
  writer_.reset();
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  gLeaveLength = 0;
  std::fflush(stdout);
  RemoveHandlers();
}

void TerminalConsole::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + sent, bytes.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw TerminalError("the terminal takes no more output");
    sent += static_cast<size_t>(n);
  }
}

void TerminalConsole::Show(ModelPc& pc) {
  if (!Active()) Start();
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  Send(writer_->Show(pc, columns, rows));
}

Key TerminalConsole::WaitKey(ModelPc& pc) {
  Busy(false);
  Show(pc);
  struct Working {
    TerminalConsole* terminal;
    ~Working() {
      if (terminal->Active()) terminal->Busy(true);
    }
  } working{this};
  const auto& extra = ExtraKeySequences();
  int failures = 0;
  for (;;) {
    if (gResumed != 0) {
      gResumed = 0;
      writer_->Invalidate();
      Show(pc);
    }
    wint_t ch = 0;
    // ncurses looks for a resize that came while it was not reading only
    // in its update (which, with nothing of its own to show, writes
    // nothing): it is asked for one when the terminal's size is not the
    // one ncurses knows, and not at every key.
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row != LINES || size.ws_col != COLS)
      doupdate();
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
      // A terminal that is gone answers every read at once with nothing.
      if (++failures > 100) throw TerminalError("the terminal gives no more keys");
      continue;
    }
    failures = 0;
    if (r != KEY_CODE_YES) {
      if (auto k = KeyFromChar(static_cast<char32_t>(ch))) return *k;
      continue;
    }
    const int code = static_cast<int>(ch);
    if (code == KEY_RESIZE) {
      // ncurses has cleared its screen for the new size: all is written again.
      wrefresh(stdscr);
      writer_->Invalidate();
      Show(pc);
      continue;
    }
    if (code == KEY_BACKSPACE) return Key{0x08, 0x0E, false};
    if (code >= extraKeyBase_ && code - extraKeyBase_ < static_cast<int>(extra.size())) {
      const KeySequence& s = extra[static_cast<size_t>(code - extraKeyBase_)];
      return KeyFromTermKey(s.key, s.mods);
    }
    if (auto k = Named(code)) return KeyFromTermKey(*k);
    if (auto k = Shifted(code)) return KeyFromTermKey(*k, Modifiers{true, false, false});
    // Function keys: F13 to F22 are Shift+F1 to F10 and F25 to F34 Ctrl+F1
    // to F10 in xterm's description; F11 and F12 the PC's BIOS does not give.
    for (int i = 0; i < 10; ++i) {
      const TermKey f = static_cast<TermKey>(static_cast<int>(TermKey::F1) + i);
      if (code == KEY_F(1 + i)) return KeyFromTermKey(f);
      if (code == KEY_F(13 + i)) return KeyFromTermKey(f, Modifiers{true, false, false});
      if (code == KEY_F(25 + i)) return KeyFromTermKey(f, Modifiers{false, true, false});
    }
  }
}

void TerminalConsole::Bell() {
  if (Active()) {
    beep();
  } else if (isatty(STDOUT_FILENO) != 0) {
    ssize_t written = write(STDOUT_FILENO, "\a", 1);
    (void)written;
  }
}

bool TerminalConsole::OffersMouse() { return TerminfoHasString("kmous"); }

StandardStreams StandardStreamsOnConsole() {
  return {isatty(STDIN_FILENO) != 0, isatty(STDOUT_FILENO) != 0};
}

std::unique_ptr<Console> MakeUserConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace fn::host
