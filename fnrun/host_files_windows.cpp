// SPDX-License-Identifier: MIT
#include "fnrun/host_files_windows.h"
// After windows.h:
#include <bcrypt.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "fnrun/options.h"

namespace fn::fnrun {

const char kLinkNotFollowed[] =
    "it is a reparse point (a link, a junction), which fnrun does not follow";

int TryToRead(const std::string& file) {
  const int fd = ::_wopen(WideName(file).c_str(), _O_RDONLY | _O_BINARY);  // no FIFO to wait on
  if (fd < 0) return errno;
  ::_close(fd);
  return 0;
}

void ReadStandardInputAsBytes() { ::_setmode(0, _O_BINARY); }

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
