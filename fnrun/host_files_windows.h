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

// A name in Windows's other forms as its plain one, which the C run time
// and std::filesystem take too: \\?\X:\... and \\.\X:\... as X:\...,
// \\?\UNC\... as \\..., and a part ending in dots or blanks as Windows
// reads it (without them). A name with no plain form (a device, a literal
// \\?\ name whose part ends in a dot, one too long for MAX_PATH) stays
// as it is; so does every other name.
std::wstring PlainName(const std::wstring& name);

// Whether NAME is a literal \\?\ name with a part that ends in a dot or
// a blank: a file Windows would make under that very name, which no plain
// name reaches again. fnrun makes no such file, saying kNoPlainName.
bool KeepsADotOrBlank(const std::wstring& name);
extern const char kNoPlainName[];

// Whether NAME is a device in Windows's eyes (CON, NUL, COM1, CONIN$,
// \\.\CON, a volume), judged by the name alone.
bool NamesADevice(const std::wstring& name);

// A name fnrun was given (UTF-8) as Windows's wide API takes it: its plain
// form.
inline std::wstring WideName(const std::string& name) { return PlainName(Utf16(name)); }

}  // namespace fn::fnrun
