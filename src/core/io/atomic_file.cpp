#include "core/io/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/io/new_file.h"
#include "core/io/temp_files.h"
#include "core/io/write_all.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void Fail(const std::string& what, const fs::path& file, int error) {
  throw FileWriteError(what + " \"" + file.string() + "\": " + std::strerror(error), error);
}

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
 public:
  explicit TempFile(const fs::path& target, const fs::path& requested) : path_(TempFileTemplate(target)) {
    fd_ = CreateNewTempFile(path_);
    if (fd_ < 0) {
      released_ = true;  // nothing of ours holds the name
      Fail("Cannot create a file next to", requested, errno);
    }
    // Tells a later write that this file is still being written (see RemoveStaleTempFiles).
    ::flock(fd_, LOCK_EX | LOCK_NB);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void CloseOrThrow(const fs::path& requested) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("Cannot write", requested, errno);
  }
  void Release() { released_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool released_ = false;
};

// The file a path finally names when its last part is a symbolic link (to a link...).
fs::path FinalTarget(const fs::path& requested) {
  fs::path current = requested;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) Fail("Cannot follow the link", requested, errno);
    if (static_cast<std::size_t>(length) >= link.size()) Fail("Cannot follow the link", requested, ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(length));
    const fs::path next(link);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  Fail("Cannot follow the link", requested, ELOOP);
}

// The permissions of the file about to be replaced, or none for a new file. A file that
// the user may not write is refused here: the rename would replace it all the same.
std::optional<mode_t> ReplacedFileMode(const fs::path& target, const fs::path& requested) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("Cannot write", requested, errno);
  }
  if (S_ISDIR(st.st_mode)) Fail("Cannot replace", requested, EISDIR);
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail("Cannot write", requested, errno);
  return st.st_mode & 07777;
}

// The process's file-creation mask. umask() can only read it by changing it, which races
// with every other thread that creates a file meanwhile; the kernel also reports it here.
std::optional<mode_t> CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A new file gets the usual permissions; with the mask unknown it keeps mkostemp's 0600.
std::optional<mode_t> NewFileMode() {
  const std::optional<mode_t> mask = CurrentUmask();
  if (!mask) return std::nullopt;
  return 0666 & ~*mask;
}

// A file system without permissions (a memory card's) refuses fchmod; that matters only
// when the file would then let other users read or write more than the mode allows.
void SetMode(int fd, mode_t mode, const fs::path& requested) {
  if (::fchmod(fd, mode) == 0) return;
  const int error = errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_mode & 0066 & ~mode) != 0) Fail("Cannot set the permissions of", requested, error);
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder that cannot be synced is not an error
  ::fsync(fd);
  ::close(fd);
}

// Whether the temporary file's name still stands for it: in a folder others may write, it
// could have been swapped for another file, which the rename would then put in place.
bool StillNamedSo(const TempFile& temp) {
  struct stat named {};
  struct stat held {};
  return ::lstat(temp.path().c_str(), &named) == 0 && ::fstat(temp.fd(), &held) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// Makes the temporary file, lets `fill` write it through its descriptor, then renames it.
void ReplaceThrough(const fs::path& requested, const std::function<void(const TempFile&)>& fill) {
  const fs::path target = FinalTarget(requested);
  const std::optional<mode_t> keptMode = ReplacedFileMode(target, requested);
  RemoveStaleTempFiles(target);
  TempFile temp(target, requested);
  fill(temp);
  if (const std::optional<mode_t> mode = keptMode ? keptMode : NewFileMode()) SetMode(temp.fd(), *mode, requested);
  if (::fsync(temp.fd()) != 0) Fail("Cannot write", requested, errno);
  if (!StillNamedSo(temp)) Fail("Cannot replace", requested, EEXIST);
  temp.CloseOrThrow(requested);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) Fail("Cannot replace", requested, errno);
  temp.Release();
  SyncFolder(target.parent_path());
}

}  // namespace

void WriteFileAtomically(const fs::path& requested, std::string_view bytes) {
  ReplaceThrough(requested, [&](const TempFile& temp) {
    if (const int error = WriteAllBytes(temp.fd(), bytes, ::write)) Fail("Cannot write", requested, error);
  });
}

void WriteFileAtomicallyWith(const fs::path& requested, const std::function<void(int)>& fill) {
  ReplaceThrough(requested, [&](const TempFile& temp) { fill(temp.fd()); });
}

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("Cannot open", file, errno);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) Fail("Cannot read", file, errno);
  return bytes.str();
}

}  // namespace zelvo
