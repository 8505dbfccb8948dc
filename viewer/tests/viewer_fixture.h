#pragma once
// A modelled PC with a drive C: of its own, the viewer's keys by name, and
// the window read back from video memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/model_pc.h"

namespace fn::viewer_test {

constexpr uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                  kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51;

inline Key Ext(uint8_t scan, bool shift = false) { return Key{0, scan, shift}; }
inline Key Shifted(uint8_t scan) { return Ext(scan, true); }
inline Key Char(uint8_t c) { return Key{c, 0, false}; }
inline Key Esc() { return Key{0x1B, 0x01, false}; }
inline Key CtrlC() { return Key{0x03, 0x2E, false}; }

// A host directory that stands for drive C: and is gone after the test.
class TempDrive {
 public:
  TempDrive() {
    static int count = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("fnview_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    std::filesystem::create_directories(path_);
  }
  ~TempDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

inline ModelSettings OnDrive(const TempDrive& drive, uint8_t mode) {
  ModelSettings s;
  s.mode = mode;
  s.root = drive.Path();
  return s;
}

}  // namespace fn::viewer_test
