// SPDX-License-Identifier: MIT
// The drive tests' fixtures on Windows: Wine cannot make symbolic links, so
// the build makes the sandbox's (drives/CMakeLists.txt).
#include "drives/tests/fixture.h"

#include <windows.h>

namespace fn::test {

const bool kHostKeepsWindowsDevices = true;

std::filesystem::path LinkSandbox(const TempDir&) { return FNLIB_LINK_FIXTURE; }

std::string ShortNameOf(const std::filesystem::path& entry) {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetShortPathNameW(entry.c_str(), buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  const std::filesystem::path shortPath(std::wstring(buffer, n));
  const std::string name = shortPath.filename().string();
  return name == entry.filename().string() ? std::string() : name;
}

}  // namespace fn::test
