/*
 * Saves the modelled screen as PNG files, either once to a given path or as a numbered series in a
 * directory.
 */
#include "tools/fnrun/screen_pictures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "render/render.h"

namespace fn::fnrun {

bool WriteScreenPng(ModelPc& pc, const std::string& path, std::string* error) {
  return WritePng(RenderScreen(pc.Memory(), pc.Mode(), pc.Columns()), path, error);
}

ShotTaker::ShotTaker(ModelPc& pc, std::string dir) : pc_(pc), dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) error_ = "cannot make " + dir_ + ": " + ec.message();
}

// The first error, including a directory that could not be made, stops all later shots. Numbers
// have at least three digits: 7 gives shot-007.png.
void ShotTaker::Take() {
  if (!error_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "shot-%03d.png", ++count_);
  const std::string path = (std::filesystem::path(dir_) / name).string();
  std::string e;
  if (!WriteScreenPng(pc_, path, &e)) error_ = e.empty() ? "cannot write " + path : e;
}

}  // namespace fn::fnrun
