#include "core/io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace zelvo {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

RegularFileRead Problem(FileReadProblem problem, int systemError = 0) {
  RegularFileRead read;
  read.Problem = problem;
  read.SystemError = systemError;
  return read;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // A device is not even opened (opening one can have effects); what is opened is checked
  // again, as the name may have been replaced in between. O_NONBLOCK: opening a FIFO that
  // took its place must not wait for a writer.
  struct stat named {};
  if (::stat(file.c_str(), &named) != 0) {
    return errno == ENOENT ? Problem(FileReadProblem::Missing) : Problem(FileReadProblem::SystemError, errno);
  }
  if (!S_ISREG(named.st_mode)) return Problem(FileReadProblem::NotRegularFile);
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) return Problem(FileReadProblem::Missing);
    if (errno == ENXIO || errno == EISDIR) return Problem(FileReadProblem::NotRegularFile);
    return Problem(FileReadProblem::SystemError, errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Problem(FileReadProblem::SystemError, errno);
  if (!S_ISREG(info.st_mode)) return Problem(FileReadProblem::NotRegularFile);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Problem(FileReadProblem::TooLarge);

  // The size is checked again while reading: the file may grow after fstat.
  RegularFileRead read;
  read.Bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == read.Bytes.size()) {
      if (filled > maxBytes) return Problem(FileReadProblem::TooLarge);
      read.Bytes.resize(std::min(read.Bytes.size() * 2, maxBytes + 1));
    }
    const ssize_t got = ::read(fd.get(), read.Bytes.data() + filled, read.Bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Problem(FileReadProblem::SystemError, errno);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  read.Bytes.resize(filled);
  return read;
}

}  // namespace zelvo
