#include "core/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zelvo {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
  throw FileWriteError(what + " \"" + file.string() + "\": " + std::strerror(error));
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
 public:
  explicit TempFile(const std::filesystem::path& target) : path_(target.string() + ".XXXXXX") {
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) Fail("Cannot create a file next to", target, errno);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void CloseOrThrow(const std::filesystem::path& target) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("Cannot write", target, errno);
  }
  void Release() { released_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool released_ = false;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& target) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", target, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;  // the rename is done; a folder that cannot be synced is not an error
  ::fsync(fd);
  ::close(fd);
}

// A replaced file keeps its permissions; a new one gets the usual ones (mkstemp's are 0600).
mode_t PermissionsFor(const std::filesystem::path& target) {
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  TempFile temp(target);
  WriteAll(temp.fd(), bytes, target);
  if (::fsync(temp.fd()) != 0) Fail("Cannot write", target, errno);
  ::fchmod(temp.fd(), PermissionsFor(target));
  temp.CloseOrThrow(target);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) Fail("Cannot replace", target, errno);
  temp.Release();
  SyncFolder(target.parent_path());
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("Cannot open", file, errno);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) Fail("Cannot read", file, errno);
  return bytes.str();
}

}  // namespace zelvo
