// SPDX-License-Identifier: MIT
#pragma once
// System services: the DOS version, the processor class, the network
// station number, the file-handle count, and making, changing and removing
// directories. Each routine is one request to DOS or one test of the
// processor; its answer goes back as a number or a logical value.
#include <stddef.h>
#include <stdint.h>

#include "frame/runtime.h"
#include "platform/platform.h"

namespace fn {

// The working buffer that FNCHDIR, FNMKDIR and FNRMDIR share: at most 70
// characters of path and the terminating zero byte.
constexpr size_t kPathBufferSize = 71;
constexpr size_t kMaxPathLength = kPathBufferSize - 1;

// The processor classes CPU answers, as numbers.
constexpr uint16_t kCpu8086 = static_cast<uint16_t>(CpuClass::k8086);
constexpr uint16_t kCpuPushesNewSp = static_cast<uint16_t>(CpuClass::kPushesNewSp);
constexpr uint16_t kCpu80286 = static_cast<uint16_t>(CpuClass::k80286);
constexpr uint16_t kCpu80386 = static_cast<uint16_t>(CpuClass::k80386);

class SystemServices {
 public:
  explicit SystemServices(Platform& pc) : pc_(pc) {}

  void DOSVER(RunTime& rt);    // DOS 30h: major | minor << 8, unsplit
  void CPU(RunTime& rt);       // processor class 0 to 3
  void FNLANNUM(RunTime& rt);  // DOS DCh: station number 0 to 255
  void FNFILES(RunTime& rt);   // DOS 67h with parameter 1: 0, else the error's low byte

  // Parameter 1 is the path, passed to DOS unchanged (blanks and case kept).
  // False, without a request to DOS, when it is not a character value or is
  // longer than 70 characters; else whether DOS accepted it.
  void FNCHDIR(RunTime& rt);  // DOS 3Bh
  void FNMKDIR(RunTime& rt);  // DOS 39h
  void FNRMDIR(RunTime& rt);  // DOS 3Ah

  // The path buffer as the last directory routine left it.
  const char* PathBuffer() const { return path_; }

 private:
  using DirectoryRequest = DosAnswer (Platform::*)(const char* path);
  void Directory(RunTime& rt, DirectoryRequest request);
  bool CopyPath(const char* text);

  Platform& pc_;
  char path_[kPathBufferSize] = {};
};

}  // namespace fn
