// SPDX-License-Identifier: MIT
#pragma once
// What fnrun's Windows forms of its files share besides host_files.h:
// Windows's reasons as the errno values of fnrun's table of reasons,
// names, random names.
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fnrun/host_files.h"

namespace fn::fnrun {

int ErrnoOf(DWORD error);

// PREFIX and 16 random hex digits, from the system's random numbers.
std::wstring RandomName(const wchar_t* prefix);

// UTF-8 as UTF-16 and back; what is not well formed becomes U+FFFD.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// A name fnrun was given (UTF-8) as Windows's wide API takes it.
inline std::wstring WideName(const std::string& name) { return Utf16(name); }

}  // namespace fn::fnrun
