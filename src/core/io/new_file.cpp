/*
 * Creates files that must be new; each way of opening passes through CheckedOrClosed, which runs
 * NewFileProblem on the descriptor and, when it fails, closes it and unlinks the name.
 */
#include "core/io/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zelvo {
namespace {

// Keeps the check's verdict and gives up the name made for a descriptor that fails it.
int CheckedOrClosed(int fd, const char* name) {
  if (fd < 0) return fd;
  if (const int problem = NewFileProblem(fd)) {
    ::close(fd);
    ::unlink(name);
    // Set after close and unlink, since either may change errno itself.
    errno = problem;
    return -1;
  }
  return fd;
}

}  // namespace

int NewFileProblem(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  // Another name for the file, or a non-regular file, means the name was not freshly ours.
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return EEXIST;
  return 0;
}

int CreateNewFile(const std::filesystem::path& file, int accessFlags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(file.c_str(), accessFlags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return CheckedOrClosed(fd, file.c_str());
}

int CreateNewTempFile(std::string& pathTemplate) {
  return CheckedOrClosed(::mkostemp(pathTemplate.data(), O_CLOEXEC), pathTemplate.c_str());
}

}  // namespace zelvo
