#pragma once
// DOS's view of files and directories, kept on the host's file system: each
// drive letter stands for a host directory, DOS paths resolve against it and
// against each drive's current directory, and the answers are DOS's own,
// error codes included. Used by the modelled PC and the host PC alike.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fn {

namespace dos_error {
constexpr uint16_t kInvalidFunction = 0x01;
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kInsufficientMemory = 0x08;
constexpr uint16_t kInvalidAccess = 0x0C;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kCurrentDirectory = 0x10;
}  // namespace dos_error

class DosFiles {
 public:
  // drives: letter (upper case) to host directory. The current drive is the
  // first letter given (C: when present).
  explicit DosFiles(std::map<char, std::filesystem::path> drives, int maxHandles = 20);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // A DOS path resolved to its host path. `\` and `/` separate names, a drive
  // letter must be one of the map's, `..` never climbs above a drive's root,
  // each name matches an existing entry case-insensitively (a new name is
  // kept as given), and trailing blanks of a name are dropped as DOS drops
  // them.
  struct Resolved {
    char drive = 'C';
    std::vector<std::string> names;  // below the drive's root, host spelling
    std::filesystem::path host;
    bool parentExists = false;       // every name but the last is a directory
  };
  std::optional<Resolved> Resolve(const std::string& dosPath, uint16_t* error) const;

  DosAnswer MakeDirectory(const std::string& path);
  DosAnswer RemoveDirectory(const std::string& path);
  DosAnswer ChangeDirectory(const std::string& path);
  DosAnswer Open(const std::string& name, uint8_t access);
  DosAnswer Close(uint16_t handle);
  DosAnswer Read(uint16_t handle, void* buffer, uint16_t count);
  DosAnswer Seek(uint16_t handle, uint32_t offset, SeekFrom from);

  // The position a read on this handle would start at (for fault injection).
  std::optional<uint32_t> Position(uint16_t handle) const;
  int OpenCount() const;

  char CurrentDrive() const { return current_; }
  // DOS's current directory of a drive, as "\NAME\NAME" (host spelling).
  std::string CurrentDirectory(char drive) const;

 private:
  struct Drive {
    std::filesystem::path root;
    std::vector<std::string> cwd;
  };
  struct Handle {
    std::FILE* file = nullptr;
    uint32_t position = 0;
  };
  static constexpr uint16_t kFirstHandle = 5;  // 0 to 4 are DOS's own

  Handle* Find(uint16_t handle);
  const Handle* Find(uint16_t handle) const;

  std::map<char, Drive> drives_;
  char current_ = 'C';
  std::vector<Handle> handles_;
};

}  // namespace fn
