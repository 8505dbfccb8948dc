// SPDX-License-Identifier: MIT
#pragma once
// What fnrun asks of the host's files where the hosts differ: each host
// answers in its own file (host_files_posix.cpp, host_files_windows.cpp).
#include <string>

namespace fn::fnrun {

// Why fnrun refuses a link at a name (ELOOP), in the host's words.
extern const char kLinkNotFollowed[];

// Opens FILE for reading and closes it again: 0 when the host lets us read
// it, else errno's reason. A FIFO without a writer is not waited for.
int TryToRead(const std::string& file);

// Standard input read as it is: no line ends turned, no Ctrl+Z as its end.
void ReadStandardInputAsBytes();

}  // namespace fn::fnrun
