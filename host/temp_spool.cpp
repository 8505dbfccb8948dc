// SPDX-License-Identifier: MIT
#include "host/temp_spool.h"

namespace fn::host {

TempSpool::~TempSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

void TempSpool::Write(const void* data, size_t size) {
  // A failed open or a short write is remembered in failed_ and reported by CopyTo; size_ grows by
  // the size asked for either way.
  if (file_ == nullptr || std::fwrite(data, 1, size, file_) != size) failed_ = true;
  size_ += size;
}

bool TempSpool::CopyTo(std::ostream& out) {
  if (file_ == nullptr || failed_ || std::fflush(file_) != 0) return false;
  std::rewind(file_);
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
    out.write(buf, static_cast<std::streamsize>(n));
  const bool ok = !std::ferror(file_);
  // Back to the end, so a later Write appends after the bytes already spooled.
  std::fseek(file_, 0, SEEK_END);
  return ok && out.good();
}

}  // namespace fn::host
