// SPDX-License-Identifier: MIT
#include "host/temp_spool.h"

namespace fn::host {

TempSpool::TempSpool() : file_(std::tmpfile()) {}

}  // namespace fn::host
