// SPDX-License-Identifier: MIT
#pragma once
// The process's current directory, which is Harbour's, as the Harbour PC
// shares it with DOS's drives: each host's side is in
// process_directory_posix.cpp or process_directory_windows.cpp.
#include <string>

#include "drives/dos_files.h"

namespace fn::harbour {

struct ProcessDirectory {
  std::string path;  // absolute, as the host names it; empty when unknown
  // Changes when the path names another directory, the same path's
  // directory replaced included; empty when unknown.
  std::string key;
};

ProcessDirectory CurrentProcessDirectory();

// Makes DOS's current directory of its current drive the process's. True
// when done, or when DOS's current directory is lost (the process stays);
// false when the host refused.
bool MoveProcessTo(const DosFiles& files);

}  // namespace fn::harbour
