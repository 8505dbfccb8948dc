// SPDX-License-Identifier: MIT
// fnrun's own files and outputs on POSIX: the private folder made with
// mkdtemp and removed on the four signals, outputs opened without
// following a link at their name.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "fnrun/messages.h"
#include "fnrun/options.h"
#include "fnrun/outputs.h"

namespace fn::fnrun {

namespace fs = std::filesystem;

namespace {

// What a signal handler removes, in fixed storage: a handler may only call
// async-signal-safe functions, so the paths are ready-made C strings.
constexpr int kSlots = 2;
constexpr int kFilesPerSlot = 2;
struct Slot {
  volatile sig_atomic_t used = 0;
  volatile sig_atomic_t files = 0;
  char folder[PATH_MAX] = {};
  char file[kFilesPerSlot][PATH_MAX] = {};
};
Slot gSlots[kSlots];

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
struct sigaction gOriginal[std::size(kSignals)];  // before the guards went in
struct sigaction gNext[std::size(kSignals)];      // what a guard hands the signal on to
bool gGuarded[std::size(kSignals)] = {};

void RemoveSlot(Slot& s) {
  for (int i = 0; i < s.files; ++i) unlink(s.file[i]);
  rmdir(s.folder);
}

// Removes what the slots hold, then hands the signal on: to the handler
// that was there before (the terminal's, which gives the terminal back and
// ends the run), else to the default action. The signal is blocked while
// this runs, so raised again it is delivered once this returns.
extern "C" void RemoveAndGoOn(int sig) {
  const int saved = errno;
  for (Slot& s : gSlots)
    if (s.used) RemoveSlot(s);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] != sig) continue;
    if (gNext[i].sa_handler == RemoveAndGoOn || gNext[i].sa_handler == SIG_IGN) {
      signal(sig, SIG_DFL);
    } else {
      sigaction(sig, &gNext[i], nullptr);
    }
    raise(sig);
  }
  errno = saved;
}

bool Mine(const struct sigaction& a) { return a.sa_handler == RemoveAndGoOn; }

bool AnySlotUsed() {
  for (const Slot& s : gSlots)
    if (s.used) return true;
  return false;
}

// Puts the guards first in line, handing on to whatever handles each signal
// now; a signal ignored (as under nohup) stays ignored.
void Guard() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction now;
    if (sigaction(kSignals[i], nullptr, &now) != 0 || Mine(now)) continue;
    if (now.sa_handler == SIG_IGN && !gGuarded[i]) continue;
    if (!gGuarded[i]) gOriginal[i] = now;
    gNext[i] = now;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = RemoveAndGoOn;
    sigfillset(&sa.sa_mask);
    if (sigaction(kSignals[i], &sa, nullptr) == 0) gGuarded[i] = true;
  }
}

void Unguard() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (!gGuarded[i]) continue;
    struct sigaction now;
    sigaction(kSignals[i], nullptr, &now);
    if (Mine(now)) sigaction(kSignals[i], &gNext[i], nullptr);
    gGuarded[i] = false;
  }
}

// The four signals held back while the handlers change hands.
class Held {
 public:
  Held() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~Held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

bool Fits(const std::string& s) { return s.size() < PATH_MAX; }

}  // namespace

PrivateFolder::PrivateFolder() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "fnrun-XXXXXX").string();
  if (!Fits(pattern))
    throw Failed("cannot make a private folder in " + base.string() + ": " +
                 ReasonOf(ENAMETOOLONG).text);
  if (::mkdtemp(pattern.data()) == nullptr)
    Refuse("cannot make a private folder in " + base.string(), errno);
  path_ = pattern;
  Held held;
  for (int i = 0; i < kSlots; ++i) {
    if (gSlots[i].used) continue;
    std::memcpy(gSlots[i].folder, pattern.c_str(), pattern.size() + 1);
    gSlots[i].files = 0;
    gSlots[i].used = 1;
    slot_ = i;
    break;
  }
  Guard();
}

PrivateFolder::~PrivateFolder() {
  Held held;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (slot_ >= 0) gSlots[slot_].used = 0;
  if (!AnySlotUsed()) Unguard();
}

int PrivateFolder::Create(const std::string& name) {
  const std::string path = (path_ / name).string();
  if (slot_ >= 0 && Fits(path)) {
    Held held;
    Slot& s = gSlots[slot_];
    if (s.files < kFilesPerSlot) {
      std::memcpy(s.file[s.files], path.c_str(), path.size() + 1);
      s.files = s.files + 1;
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Refuse("cannot make " + path, errno);
  return fd;
}

void GuardedConsole::TakeOver(ModelPc& pc) {
  Held held;
  inner_.Show(pc);
  if (AnySlotUsed()) Guard();
}

void GuardedConsole::Show(ModelPc& pc) {
  if (inner_.Active()) {
    inner_.Show(pc);
  } else {
    TakeOver(pc);
  }
}

Key GuardedConsole::WaitKey(ModelPc& pc) {
  if (!inner_.Active()) TakeOver(pc);
  return inner_.WaitKey(pc);
}

void GuardedConsole::Restore() {
  Held held;
  // The terminal puts back the handlers it found: the guards, which then
  // hand on to what was there before them.
  for (size_t i = 0; i < std::size(kSignals); ++i)
    if (gGuarded[i]) gNext[i] = gOriginal[i];
  inner_.Restore();
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
  // Not truncated at the open: a FIFO or a device is written as it is. A
  // FIFO without a reader is not waited for.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st;
  // A link to a pipe or a socket, as a shell's >(command) names one, is
  // followed: it cannot lead to anyone's file. It is not created through.
  if (fd_ < 0 && errno == ELOOP && ::stat(path.c_str(), &st) == 0 &&
      (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))) {
      Fail(ELOOP);
      return;
    }
  }
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  if (::fstat(fd_, &st) != 0) {
    Fail(errno);
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    Fail(EISDIR);
    return;
  }
  if (S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0) {
    Fail(errno);
    return;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace fn::fnrun
