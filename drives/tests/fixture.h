// SPDX-License-Identifier: MIT
#pragma once
// What the drive tests set up differently on each host (fixture_posix.cpp,
// fixture_windows.cpp); the cases and their answers are the same.
#include <filesystem>
#include <string>

#include "platform/testing/temp_dir.h"

namespace fn::test {

// Whether the host keeps Windows's device names to itself (COM5 to COM9,
// LPT4 to LPT9, CONIN$ and the rest, beside DOS's own): no entry of such a
// name is made or reached, as a name DOS cannot give is none.
extern const bool kHostKeepsWindowsDevices;

// A directory holding the sandbox: root/ (a drive) and outside/ beside it,
// with outside/SECRET.TXT, the empty outside/VICTIM/, root/INSIDE/FILE.TXT
// and these symbolic links:
//   root/LINKDIR -> ../outside            root/FILELINK.TXT -> ../outside/SECRET.TXT
//   root/INSIDE/UP -> ../../outside       root/CHAIN -> INSIDE/UP
//   root/ABS -> (absolute) root/INSIDE    root/GOOD -> INSIDE
//   root/INSIDE/BACK -> ../INSIDE
// Made in scratch on hosts whose tests can make links, else the build's.
std::filesystem::path LinkSandbox(const TempDir& scratch);

// The 8.3 short name the host gives an entry beside its long name (as
// Windows does); empty where it gives none.
std::string ShortNameOf(const std::filesystem::path& entry);

}  // namespace fn::test
