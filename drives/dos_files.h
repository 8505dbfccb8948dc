// SPDX-License-Identifier: MIT
#pragma once
// DOS's view of files and directories, kept on the host's file system: each
// drive letter stands for a host directory, DOS paths resolve against it and
// against each drive's current directory, and the answers are DOS's own,
// error codes included. Used by the modelled PC and the host PC alike.
// The rules are the same on every host; each host gives only the
// primitives of host_files.h.
//
// A drive is a sandbox. Every host step is taken from the drive's directory
// handle and may not leave it: a path that would lead outside, through
// symbolic links at any depth, answers as a path that does not exist, and
// directories are made and removed relative to their parent's handle, so a
// link swapped between the check and the use cannot lead outside either.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drives/host_files.h"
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
  // A DOS file position is 32 bits: a file must be shorter than this to be
  // opened, and no read goes past position FFFFFFFFh.
  static constexpr uint64_t kLargestFile = 0xFFFFFFFFull;
  // DOS 5's field for a drive's current directory: "C:\", the path and a
  // closing zero. A change of directory that would not fit answers 03h.
  static constexpr size_t kCurrentDirectoryField = 67;

  // drives: letter to host directory. A drive given as a regular file is a
  // one-file drive: its root holds that file alone, under AliasFor(its name),
  // and nothing can be made on it. The current drive is C: when present,
  // else the first letter given.
  explicit DosFiles(std::map<char, std::filesystem::path> drives, int maxHandles = 20);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // DOS's form of one name of a path (code page 437 bytes): blanks at the
  // end and before the dot dropped ("NEW ." is NEW), letters in upper case as DOS folds the code page (é to
  // É), the name cut to 8 characters and the extension to 3. None for a
  // name DOS refuses: an empty name, a second dot, a control character,
  // 7Fh or one of "*+,/:;<=>?[\]|. "." and ".." stand as they are.
  static std::optional<std::string> DosName(std::string_view given);
  // Whether a name in DOS's form names one of DOS's devices (CON, NUL, AUX,
  // PRN, COM1 to COM4, LPT1 to LPT3), with or without an extension. DOS
  // takes such a name for the device in every directory, so no directory
  // of that name is made, removed or entered, and the model opens no
  // device: an open is refused with 05h at once.
  static bool IsDeviceName(std::string_view dosName);
  // The DOS name a host name is reached by: its characters in code page
  // 437 (the host spells DOS names in Unicode; names in the code page's own
  // bytes, as 1.0.0 made them on Linux, are taken as they stand), when that
  // is its own DOS name but for the case of its letters, and no device's.
  // None for a host name DOS cannot give: longer than 8.3, refused
  // characters, a character code page 437 does not hold.
  static std::optional<std::string> DosNameOf(std::string_view hostName);
  // Whether a host name can be reached as it stands (DosNameOf gives one).
  static bool IsDosName(std::string_view hostName);
  // A DOS name for any host name, for a one-file drive: the name itself
  // where it is a DOS name, else its letters, digits and other characters
  // DOS allows, cut to 8.3 (FILE where none are left, or where they would
  // name a device).
  static std::string AliasFor(std::string_view hostName);

  DosAnswer MakeDirectory(const std::string& path);
  DosAnswer RemoveDirectory(const std::string& path);
  DosAnswer ChangeDirectory(const std::string& path);
  // Only regular files shorter than 4 GiB open; anything else that exists
  // (a directory, FIFO, device, socket, or a larger file) is refused with
  // 05h at once, without waiting.
  DosAnswer Open(const std::string& name, uint8_t access);
  DosAnswer Close(uint16_t handle);
  DosAnswer Read(uint16_t handle, void* buffer, uint16_t count);
  DosAnswer Seek(uint16_t handle, uint32_t offset, SeekFrom from);

  // The position a read on this handle would start at (for fault injection).
  std::optional<uint32_t> Position(uint16_t handle) const;
  int OpenCount() const;

  char CurrentDrive() const { return current_; }
  // DOS's current directory of a drive, as "\NAME\NAME".
  std::string CurrentDirectory(char drive) const;

  // --- For a host program that shares DOS's current directory (Harbour) ---
  // Makes the drive whose directory holds hostDir (an absolute host path
  // as the host's current directory gives it) current, with hostDir as its
  // current directory, where DOS's names lead there from the drive's root;
  // the current drive is kept where it holds hostDir too, else the drive
  // with the longest root. Where no drive reaches hostDir (it lies outside
  // every drive, or below a name DOS cannot give) the current drive stays
  // and its current directory is lost: names relative to it are not found
  // (03h) until a change of directory from a root. Answers whether a drive
  // reaches it.
  bool FollowHostDirectory(const std::string& hostDir);
  // The current drive's current directory, opened for the program to enter
  // (host_files::EnterDirectory); none when it is lost.
  host_files::Object OpenCurrentDirectory() const;
  bool CurrentDirectoryLost() const;
  // Whether MakeDirectory gives the host the name in lower case rather than
  // DOS's upper case.
  void SetLowerCaseNames(bool lower) { lowerNames_ = lower; }

  LinkRule Links() const { return links_; }
  // Tests choose the walk that stands in where openat2 is missing.
  void SetLinkRule(LinkRule rule) { links_ = rule; }

 private:
  struct Drive {
    host_files::Object root;       // the drive's directory; none: unusable
    std::string onlyEntry;         // a one-file drive: the host name of its file
    std::string onlyDos;           // and its DOS name
    std::vector<std::string> cwd;  // host names below the root
    std::string hostRoot;          // the directory without links, for FollowHostDirectory
    bool lost = false;             // the current directory lies where DOS cannot name it
  };
  struct Handle {
    host_files::Object file;
    uint32_t position = 0;
  };
  // Where a DOS path leads: the host names of the directories below the
  // drive's root, and the last name's host entry when it exists.
  struct Place;
  static constexpr uint16_t kFirstHandle = 5;  // 0 to 4 are DOS's own

  std::optional<Place> Resolve(const std::string& dosPath, uint16_t lastNameError,
                               uint16_t* error) const;
  host_files::Object OpenNames(const Drive& d, const std::vector<std::string>& names,
                               host_files::Use use, host_files::Fault* fault = nullptr) const;
  std::optional<std::string> FindEntry(const Drive& d, const host_files::Object& dir,
                                       size_t depth, const std::string& dosName) const;
  std::optional<std::vector<std::string>> HostNamesTo(const Drive& d,
                                                      const std::string& hostDir) const;
  Handle* Find(uint16_t handle);
  const Handle* Find(uint16_t handle) const;

  // The case-folded names of the directories searched lately, so that a
  // lookup among host names in lower case does not read the directory
  // again while it stays unchanged.
  class FoldedNames;
  std::unique_ptr<FoldedNames> folded_;

  std::map<char, Drive> drives_;
  char current_ = 'C';
  std::vector<Handle> handles_;
  LinkRule links_;
  bool lowerNames_ = false;
};

}  // namespace fn
