// SPDX-License-Identifier: MIT
#pragma once
// What fnrun's Windows forms of its files share besides host_files.h:
// Windows's reasons as the errno values of fnrun's table of reasons,
// names, random names.
#include <windows.h>

#include <filesystem>
#include <string>

#include "fnrun/host_files.h"

namespace fn::fnrun {

int ErrnoOf(DWORD error);

// PREFIX and 16 random hex digits, from the system's random numbers.
std::wstring RandomName(const wchar_t* prefix);

// A name from the command line as Windows takes it, converted as the C run
// time converts it for open().
inline std::wstring WideName(const std::string& name) {
  return std::filesystem::path(name).wstring();
}

}  // namespace fn::fnrun
