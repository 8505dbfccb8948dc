// SPDX-License-Identifier: MIT
#pragma once
// The process's limit of open files, as DOS 67h sets its handle count on
// the host (file_limit_posix.cpp, file_limit_windows.cpp).
#include <cstdint>

#include "platform/platform.h"

namespace fn::host {

// Makes `count` the limit; refused as DOS refuses it, for want of memory,
// where the system cannot give that many.
DosAnswer SetOpenFileLimit(uint16_t count);

}  // namespace fn::host
