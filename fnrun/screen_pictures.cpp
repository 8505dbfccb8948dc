// SPDX-License-Identifier: MIT
#include "fnrun/screen_pictures.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fnrun/outputs.h"
#include "render/render.h"

namespace fn::fnrun {

bool WriteScreenPng(ModelPc& pc, const std::string& path, std::string* error) {
  OutputFile out(path);
  if (!out.IsOpen()) {
    *error = out.Error();
    return false;
  }
  const int fd = ::dup(out.Fd());
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) ::close(fd);
    *error = "cannot write " + path;
    return false;
  }
  bool ok = WritePng(RenderScreen(pc.Memory(), pc.Mode(), pc.Columns()), file, path, error);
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

// The encoder writes to a FILE: a temporary one, copied to the stream.
bool WriteScreenPng(ModelPc& pc, std::ostream& to, std::string* error) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    *error = "cannot make a temporary file for the picture";
    return false;
  }
  bool ok = WritePng(RenderScreen(pc.Memory(), pc.Mode(), pc.Columns()), file, "-", error) &&
            std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
  char buffer[1 << 14];
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    if (n > 0 && !to.write(buffer, static_cast<std::streamsize>(n))) ok = false;
    if (n < sizeof buffer) {
      ok = ok && std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  return ok;
}

ShotTaker::ShotTaker(ModelPc& pc, std::string dir) : pc_(pc), dir_(std::move(dir)) {}

void ShotTaker::Take() {
  if (!error_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "shot-%03d.png", ++count_);
  const std::string path = PathText(HostPath(dir_) / name);
  std::string e;
  if (!WriteScreenPng(pc_, path, &e)) error_ = e.empty() ? "cannot write " + path : e;
}

}  // namespace fn::fnrun
