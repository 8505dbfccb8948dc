// SPDX-License-Identifier: MIT
#pragma once
// A temporary file for output too large to hold in memory. Each host makes
// it its own way (temp_spool_posix.cpp, temp_spool_windows.cpp).
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace fn::host {

// A temporary file that output is written to as it is made, and copied to
// where it belongs at the end. Gone when it goes.
class TempSpool {
 public:
  TempSpool();
  ~TempSpool();
  TempSpool(const TempSpool&) = delete;
  TempSpool& operator=(const TempSpool&) = delete;

  void Write(const void* data, size_t size);
  uint64_t Size() const { return size_; }
  // Copies everything written; false when a write to the spool failed or
  // the copy did.
  bool CopyTo(std::ostream& out);

 private:
  std::FILE* file_;
  uint64_t size_ = 0;
  bool failed_ = false;
};

}  // namespace fn::host
