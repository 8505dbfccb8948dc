// SPDX-License-Identifier: MIT
#include "fnrun/host_files_windows.h"
// After windows.h:
#include <bcrypt.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "fnrun/options.h"

namespace fn::fnrun {

// Serves the same requests on Windows, where names and console text are UTF-16 while fnrun works
// in UTF-8. Names pass through Utf16 on the way into the wide calls, and paths and arguments
// through Utf8 on the way back. Text for a console goes from the standard streams into
// ConsoleBuffer, then TextWriter, then WriteConsoleW; files and pipes get the bytes unchanged.
// SetUpStandardStreams has to run before text is written to the streams, since it swaps their
// buffers. ErrnoOf and RandomName are helpers for fnrun's other Windows code.
const char kLinkNotFollowed[] =
    "it is a reparse point (a link, a junction), which fnrun does not follow";

int TryToRead(const std::string& file) {
  const int fd = ::_wopen(WideName(file).c_str(), _O_RDONLY | _O_BINARY);  // no FIFO to wait on
  if (fd < 0) return errno;
  ::_close(fd);
  return 0;
}

void ReadStandardInputAsBytes() { ::_setmode(0, _O_BINARY); }

std::wstring Utf16(std::string_view utf8) {
  // The API fails on a length of 0, so empty text is answered here; Utf8 does the same.
  if (utf8.empty()) return {};
  // The first call, with no buffer, only counts the UTF-16 units needed and the second fills them.
  // As the length is passed explicitly, no terminating zero is counted or written.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), s.data(), n,
                      nullptr, nullptr);
  return s;
}

namespace {

// msvcrt's own split of the command line into arguments, in UTF-16: the
// same split as argv's, without argv's loss to the ANSI code page.
struct StartupInfo {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expandWildcards,
                              StartupInfo* info);

// Whether a descriptor writes to the console. GetConsoleMode needs the
// right to read, which an output opened for writing alone (CON) lacks; the
// console then takes an empty write that another device (NUL) refuses.
bool IsConsole(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(h, &mode)) return true;
  return GetFileType(h) == FILE_TYPE_CHAR && WriteConsoleW(h, L"", 0, &written, nullptr);
}

// A standard stream to the console: its text through TextWriter.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(int fd) : writer_(fd) { setp(bytes_, bytes_ + sizeof bytes_); }
  int_type overflow(int_type c) override {
    // Emptying the buffer first makes room, so c can be stored at its start. Called with eof there
    // is no character to store, and the call is only a flush.
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    // The count must be taken before setp moves the write position back to the start. The bytes
    // themselves stay in bytes_ for the write that follows, and a failed write is not tried again
    // with them.
    const size_t n = static_cast<size_t>(pptr() - pbase());
    setp(bytes_, bytes_ + sizeof bytes_);
    return n == 0 || writer_.Write(bytes_, n) ? 0 : -1;
  }

 private:
  TextWriter writer_;
  char bytes_[4096];
};

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = nullptr;
  wchar_t** env = nullptr;
  StartupInfo info{0};
  // The 0 leaves wildcards in arguments as typed. Should the wide split fail, the narrow argv
  // serves instead.
  if (__wgetmainargs(&n, &wide, &env, 0, &info) != 0 || wide == nullptr)
    return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < n; ++i) args.push_back(Utf8(wide[i]));
  return args;
}

// Never freed: the streams flush into them until the program's very end.
void SetUpStandardStreams() {
  // Text already waiting in stdio goes out before the mode changes, so it is still written under
  // the mode it was made for.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(1, _O_BINARY);
  ::_setmode(2, _O_BINARY);
  if (IsConsole(1)) std::cout.rdbuf(new ConsoleBuffer(1));
  if (IsConsole(2)) {
    std::cerr.rdbuf(new ConsoleBuffer(2));
    // Sharing one buffer keeps text from cerr and clog in the order it was written.
    std::clog.rdbuf(std::cerr.rdbuf());
  }
}

std::filesystem::path HostPath(const std::string& name) {
  return std::filesystem::path(Utf16(name));
}

std::string PathText(const std::filesystem::path& path) { return Utf8(path.native()); }

int ModeOf(const std::string& file, unsigned* mode) {
  struct _stat64 st;
  if (::_wstat64(WideName(file).c_str(), &st) != 0) return errno;
  *mode = st.st_mode;
  return 0;
}

// Whether the descriptor is a console is asked once here and holds for the writer's life.
TextWriter::TextWriter(int fd) : fd_(fd), console_(IsConsole(fd)) {}

namespace {

// How many bytes at the end of s begin a UTF-8 character that is not yet
// whole.
size_t Unfinished(const std::string& s) {
  // Walks back over continuation bytes to the last lead byte and compares the length it announces
  // with the bytes present. For a string ending in E2 82, back reaches 2 at E2, whose length is 3,
  // so 2 bytes are held; with AC added, back is 3 and nothing is. Three steps suffice, because a
  // character of four bytes lacks at least one when unfinished.
  for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto c = static_cast<unsigned char>(s[s.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

bool TextWriter::Write(const char* data, size_t size) {
  if (!console_) {
    while (size > 0) {
      // _write takes an unsigned count but returns an int, so each piece is capped at 1 GiB to
      // keep the result positive.
      const int n = ::_write(fd_, data, static_cast<unsigned>(std::min<size_t>(size, 1 << 30)));
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  // The new bytes join those held from the last call, so a character cut between two writes is
  // converted whole. Only the unfinished tail, at most 3 bytes, stays in held_.
  held_.append(data, size);
  const size_t whole = held_.size() - Unfinished(held_);
  const std::wstring text = Utf16(std::string_view(held_).substr(0, whole));
  held_.erase(0, whole);
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  // Long text goes in pieces of at most 8192 UTF-16 units, advancing by what the console took. A
  // success that wrote nothing counts as a failure, since the loop would otherwise never end.
  for (size_t done = 0; done < text.size();) {
    DWORD written = 0;
    const DWORD n = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
    if (!WriteConsoleW(h, text.data() + done, n, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

// Several Windows errors fold into one errno value, so a caller can't tell a missing file from a
// missing directory. Codes not listed become EIO.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_CANT_ACCESS_FILE:
      return ELOOP;
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BROKEN_PIPE:
      return ENXIO;
    default:
      return EIO;
  }
}

// Each of the 8 bytes gives two digits, high half first, so A7 becomes "a7". Without random
// numbers it throws Failed rather than return a name that could be guessed.
std::wstring RandomName(const wchar_t* prefix) {
  unsigned char bytes[8];
  if (!BCRYPT_SUCCESS(
          BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw Failed("cannot make a private name: no random numbers");
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring name = prefix;
  for (unsigned char b : bytes) {
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name;
}

}  // namespace fn::fnrun
