// SPDX-License-Identifier: MIT
#include "fnrun/outputs.h"

#include <unistd.h>

#include <cerrno>

#include "fnrun/messages.h"
#include "fnrun/options.h"

namespace fn::fnrun {

namespace fs = std::filesystem;

void PrivateFolder::Write(const std::string& name, const std::string& bytes) {
  const int fd = Create(name);
  const bool ok = TextWriter(fd).Write(bytes.data(), bytes.size());
  // Saved at once, because the close below may change errno.
  const int error = errno;
  // close stands first in the condition so that it runs even after a failed write; the write's
  // error is then the one reported.
  if (::close(fd) != 0 || !ok) Refuse("cannot write " + PathText(path_ / name), ok ? errno : error);
}

bool PrivateFolder::Copy(const std::string& name, int from, uint64_t limit) {
  const int fd = Create(name);
  TextWriter to(fd);
  char buf[1 << 16];
  uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Refuse("cannot read standard input", error);
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // Counted before the write, so no byte past the limit reaches the file; exactly `limit` bytes
    // still succeed.
    if (total > limit) {
      ::close(fd);
      return false;
    }
    if (!to.Write(buf, static_cast<size_t>(n))) {
      const int error = errno;
      ::close(fd);
      Refuse("cannot write " + PathText(path_ / name), error);
    }
  }
  if (::close(fd) != 0) Refuse("cannot write " + PathText(path_ / name), errno);
  return true;
}

OutputFile::Buffer::Buffer(OutputFile& file) : file_(file) { setp(bytes_, bytes_ + sizeof bytes_); }

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  // Empties the buffer first, which makes room for c; an eof for c asks only for the flush.
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int OutputFile::Buffer::sync() {
  const size_t n = static_cast<size_t>(pptr() - pbase());
  // Reset before the write, so bytes that cannot be written are dropped, not tried again.
  setp(bytes_, bytes_ + sizeof bytes_);
  return n == 0 || file_.WriteAll(bytes_, n) ? 0 : -1;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Fail(int error) {
  // Only the first failure is kept; closing below makes later writes return false at once.
  if (error_.empty()) {
    error_ = "cannot write " + path_ + ": " + ReasonOf(error).text;
    status_ = kFailed;  // an output not written, whatever the reason
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool OutputFile::WriteAll(const char* data, size_t size) {
  if (fd_ < 0) return false;
  if (!writer_) writer_.emplace(fd_);
  if (writer_->Write(data, size)) return true;
  // With errno at 0 the message would give no real reason, so it becomes an I/O error.
  Fail(errno == 0 ? EIO : errno);
  return false;
}

bool OutputFile::Close() {
  // Must precede the test of fd_, since a failed flush closes the file through Fail.
  stream_.flush();
  if (fd_ < 0) return false;
  const int fd = fd_;
  // Cleared before the close, so that neither Fail nor the destructor closes the descriptor a
  // second time.
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(errno);
    return false;
  }
  return error_.empty();
}

}  // namespace fn::fnrun
