// SPDX-License-Identifier: MIT
#pragma once
// The files fnrun makes: its own temporary ones in a private folder, and
// the outputs the user names. Neither ever writes through a link. Each host
// makes and opens them its own way (outputs_posix.cpp, outputs_windows.cpp,
// where each says how); what they write is the same.
//
// A private folder has a name nobody else could have made (mkdtemp in
// $TMPDIR, else /tmp, mode 0700; on Windows a random name below the user's
// temporary folder), and its files are created exclusively; the folder and
// its files are removed when it goes, and also when SIGTERM, SIGHUP, SIGINT
// or SIGQUIT (on Windows Ctrl+C, Ctrl+Break or closing the console) ends
// the run, after which the run ends as it would have.
//
// An output the user names is opened without following a link at its last
// name (a link there is refused, since in a shared folder anyone may have
// planted it) and without making folders; a regular file there is replaced
// in place, a FIFO or a device is written as it is.
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "fnrun/host_files.h"
#include "host/console.h"

namespace fn::fnrun {

class PrivateFolder {
 public:
  // Throws Failed with the host's reason when the folder cannot be made.
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Creates NAME in the folder, exclusively, and writes these bytes to it.
  void Write(const std::string& name, const std::string& bytes);
  // Creates NAME and copies everything from fd into it, at most `limit`
  // bytes; false when there was more than that.
  bool Copy(const std::string& name, int fd, uint64_t limit);

 private:
  int Create(const std::string& name);
  std::filesystem::path path_;
  int slot_ = -1;
};

// A terminal that keeps the private folders' removal first in line on the
// four signals: the terminal puts its own handlers in when it is taken
// over, and these run before them.
class GuardedConsole : public host::Console {
 public:
  explicit GuardedConsole(host::Console& inner) : inner_(inner) {}
  bool Active() const override { return inner_.Active(); }
  void Show(ModelPc& pc) override;
  Key WaitKey(ModelPc& pc) override;
  void Bell() override { inner_.Bell(); }
  bool OffersMouse() override { return inner_.OffersMouse(); }
  void Restore() override;

 private:
  void TakeOver(ModelPc& pc);
  host::Console& inner_;
};

// A file the user named for an output, opened as described above. Good()
// is false, with Error() saying why in one line and Status() the exit
// status of the reason, when it could not be opened or written.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::ostream& Stream() { return stream_; }
  int Fd() const { return fd_; }
  // Writes out what is buffered and closes; false when any write failed.
  bool Close();
  const std::string& Error() const { return error_; }
  int Status() const { return status_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(OutputFile& file);
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    OutputFile& file_;
    char bytes_[1 << 14];
  };
  bool WriteAll(const char* data, size_t size);
  void Fail(int error);

  std::string path_;
  int fd_ = -1;
  std::optional<TextWriter> writer_;  // made at the first write
  std::string error_;
  int status_ = 0;
  Buffer buffer_{*this};
  std::ostream stream_{&buffer_};
};

}  // namespace fn::fnrun
