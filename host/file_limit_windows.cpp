// SPDX-License-Identifier: MIT
#include "host/file_limit.h"

namespace fn::host {

// Windows sets no limit of open files that a DOS count reaches.
DosAnswer SetOpenFileLimit(uint16_t) { return {true, 0}; }

}  // namespace fn::host
