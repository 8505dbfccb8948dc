// SPDX-License-Identifier: MIT
#include "fnrun/screen_pictures.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "render/render.h"
#include "fnrun/outputs.h"

namespace fn::fnrun {

bool WriteScreenPng(ModelPc& pc, const std::string& path, std::string* error) {
  OutputFile out(path);
  if (!out.IsOpen()) {
    *error = out.Error();
    return false;
  }
  // The stream gets a duplicate, since fclose closes its descriptor while out still has its own to
  // close.
  const int fd = ::dup(out.Fd());
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) ::close(fd);
    *error = "cannot write " + path;
    return false;
  }
  bool ok = WritePng(RenderScreen(pc.Memory(), pc.Mode(), pc.Columns()), file, path, error);
  // Buffered bytes may be written only here, so a failed write can first show now; an earlier
  // error is kept.
  if (std::fclose(file) != 0 && ok) {
    *error = "cannot write " + path;
    ok = false;
  }
  if (!out.Close() && ok) {
    *error = out.Error();
    ok = false;
  }
  return ok;
}

ShotTaker::ShotTaker(ModelPc& pc, std::string dir) : pc_(pc), dir_(std::move(dir)) {}

void ShotTaker::Take() {
  // The first failure stops all later pictures, and the count stays at the failed one.
  if (!error_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "shot-%03d.png", ++count_);
  const std::string path = PathText(HostPath(dir_) / name);
  std::string e;
  // error_ must not stay empty after a failure, as it is also the stop flag.
  if (!WriteScreenPng(pc_, path, &e)) error_ = e.empty() ? "cannot write " + path : e;
}

}  // namespace fn::fnrun
