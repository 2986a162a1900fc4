/*
 * Handles the single-instance lock and probes whether a file is locked by others. IsAlreadyRunning
 * opens or creates a per-name lock file, checks that it is this user's regular file, and takes a
 * non-blocking exclusive flock. The descriptor is kept open for the life of the process.
 * IsFileInUse and IsFileBeingWritten open the file briefly, try a lock without waiting, and close
 * it again.
 */
#include "platform/system/process_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/folders.h"

namespace zelvo {
namespace {

// Descriptors of the locks this process holds; never closed, so the locks last until exit.
void KeepOpenForLife(int fd) {
  // The mutex guards held, because locks may be taken from several threads.
  static std::mutex guard;
  // The descriptors are never closed, so the flock locks stay held until the process exits.
  static std::vector<int> held;
  const std::lock_guard<std::mutex> lock(guard);
  held.push_back(fd);
}

std::string LockFileName(std::string_view name) {
  std::string file(name);
  for (char& c : file) {
    // Replacing '/' and NUL keeps the name one file inside the lock folder. For example, "a/b"
    // becomes "a_b.lock".
    if (c == '/' || c == '\0') c = '_';
  }
  return file + ".lock";
}

int LockWithRetry(int fd, int operation) {
  int result = 0;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

std::filesystem::path DefaultLockFolder() {
  if (const auto runtime = UserRuntimeFolder()) return *runtime;
  const std::filesystem::path cache = UserCacheFolder();
  std::error_code error;
  // The error is ignored here. The folder made below is handed to EnsurePrivateFolder.
  std::filesystem::create_directories(cache, error);
  const std::filesystem::path folder = cache / "zelvo";
  EnsurePrivateFolder(folder);
  return folder;
}

namespace {

[[noreturn]] void LockRefused(const std::filesystem::path& file, const std::string& logReason,
                              const std::string& userReason, int systemError = 0) {
  throw PlatformError("Cannot use the single-instance lock \"" + file.string() + "\": " + logReason,
                      {"Не удаётся проверить, не запущена ли программа уже: файл блокировки " + QuotedForUser(file) +
                           " " + userReason,
                       systemError});
}

}  // namespace

bool IsAlreadyRunning(const std::filesystem::path& lockFolder, std::string_view name) {
  const std::filesystem::path file = lockFolder / LockFileName(name);
  // O_NOFOLLOW makes a link fail with ELOOP. O_NONBLOCK keeps a FIFO from blocking the open. A new
  // file gets mode 0600.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) LockRefused(file, "it is a symbolic link", "является символической ссылкой; удалите её");
    if (error == EISDIR) LockRefused(file, "it is a folder", "оказался папкой; удалите её");
    LockRefused(file, std::strerror(error), "не открывается", error);
  }
  struct stat info {};
  const bool statted = ::fstat(fd, &info) == 0;
  // errno is saved before close can change it.
  const int statError = errno;
  // The lock only counts when the file is a regular file owned by the effective user.
  if (!statted || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    if (!statted) LockRefused(file, std::strerror(statError), "не открывается", statError);
    if (!S_ISREG(info.st_mode)) LockRefused(file, "not a regular file", "не является обычным файлом; удалите его");
    LockRefused(file, "it belongs to another user", "принадлежит другому пользователю; удалите его");
  }
  if (LockWithRetry(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    // EWOULDBLOCK means another process holds the exclusive lock. Every other error throws.
    if (error == EWOULDBLOCK) return true;
    LockRefused(file, std::strerror(error), "не удаётся заблокировать", error);
  }
  KeepOpenForLife(fd);
  return false;
}

namespace {

// True when `file` cannot be opened as `access` says or the lock `operation` cannot be had.
bool IsLockRefused(const std::filesystem::path& file, int access, int operation) {
  // No O_CREAT is passed, so a missing file fails to open and counts as refused.
  const int fd = ::open(file.c_str(), access | O_CLOEXEC);
  if (fd < 0) return true;
  // LOCK_NB keeps the probe from waiting. A lock taken here is released by the close that follows.
  const bool locked = LockWithRetry(fd, operation | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

}  // namespace

bool IsFileInUse(const std::filesystem::path& file) { return IsLockRefused(file, O_RDWR, LOCK_EX); }

bool IsFileBeingWritten(const std::filesystem::path& file) { return IsLockRefused(file, O_RDONLY, LOCK_SH); }

}  // namespace zelvo
