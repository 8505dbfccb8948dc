// SPDX-License-Identifier: MIT
// The drive tests' fixtures on POSIX hosts: the tests make their own links.
#include "drives/tests/fixture.h"

namespace fn::test {

namespace fs = std::filesystem;

const bool kHostKeepsWindowsDevices = false;

// Call it once per scratch directory: create_symlink throws when the link's name is already taken.
fs::path LinkSandbox(const TempDir& scratch) {
  const fs::path root = scratch.Path() / "root";
  scratch.Write("outside/SECRET.TXT", "secret");
  fs::create_directories(scratch.Path() / "outside" / "VICTIM");
  // This also makes root/INSIDE, which has to come before the links, as create_symlink makes no
  // parent directories.
  scratch.Write("root/INSIDE/FILE.TXT", "inside");
  fs::create_symlink("../outside", root / "LINKDIR");
  fs::create_symlink("../outside/SECRET.TXT", root / "FILELINK.TXT");
  // A relative target counts from the link's own directory, so from root/INSIDE it takes two ".."
  // to reach outside.
  fs::create_symlink("../../outside", root / "INSIDE" / "UP");
  fs::create_symlink("INSIDE/UP", root / "CHAIN");
  fs::create_symlink(root / "INSIDE", root / "ABS");
  fs::create_symlink("INSIDE", root / "GOOD");
  fs::create_symlink("../INSIDE", root / "INSIDE" / "BACK");
  return scratch.Path();
}

std::string ShortNameOf(const fs::path&) { return {}; }

}  // namespace fn::test
