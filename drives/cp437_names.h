// SPDX-License-Identifier: MIT
#pragma once
// DOS names are code page 437 bytes; on a host disk each is stored under its
// Unicode spelling in UTF-8 (host_files.h turns that into UTF-16 where the
// host speaks it). DOS's upper case of the code page is here too, so every
// host folds names alike, whatever its file systems do.
#include <optional>
#include <string>
#include <string_view>

namespace fn::cp437_names {

// DOS's upper case of a code page 437 byte: a to z, and the small letters
// whose capitals the code page holds: ç ü é ä å æ ö ñ to Ç Ü É Ä Å Æ Ö Ñ.
// Other bytes (á, à, Greek) stay as they are.
char Upper(char c);
// The other way, for names made in lower case.
char Lower(char c);

// The host's spelling of a DOS name.
std::string HostSpelling(std::string_view dos);
// The DOS name a host name stands for: its characters in code page 437;
// none where one has no code there (or only one below 80h, which is
// ASCII's). A host name that is not UTF-8 is code page 437 bytes already,
// as fnlib 1.0.0 stored names on Linux.
std::optional<std::string> DosSpelling(std::string_view host);

}  // namespace fn::cp437_names
