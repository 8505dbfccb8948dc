// SPDX-License-Identifier: MIT
// The drive tests' fixtures on Windows: Wine cannot make symbolic links, so
// the build makes the sandbox's (drives/CMakeLists.txt).
#include "drives/tests/fixture.h"

namespace fn::test {

const bool kHostKeepsWindowsDevices = true;

std::filesystem::path LinkSandbox(const TempDir&) { return FNLIB_LINK_FIXTURE; }

}  // namespace fn::test
