// SPDX-License-Identifier: MIT
#include "host/file_limit.h"

#include <sys/resource.h>

#include "drives/dos_files.h"

namespace fn::host {

// The soft limit becomes the count; a count above the hard limit is refused.
DosAnswer SetOpenFileLimit(uint16_t count) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {false, dos_error::kInsufficientMemory};
  if (limit.rlim_max != RLIM_INFINITY && count > limit.rlim_max)
    return {false, dos_error::kInsufficientMemory};
  limit.rlim_cur = count;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return {false, dos_error::kInsufficientMemory};
  return {true, 0};
}

}  // namespace fn::host
