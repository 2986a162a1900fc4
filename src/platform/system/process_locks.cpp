#include "platform/system/process_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/folders.h"

namespace zelvo {
namespace {

// Descriptors of the locks this process holds; never closed, so the locks last until exit.
void KeepOpenForLife(int fd) {
  static std::mutex guard;
  static std::vector<int> held;
  const std::lock_guard<std::mutex> lock(guard);
  held.push_back(fd);
}

std::string LockFileName(std::string_view name) {
  std::string file(name);
  for (char& c : file) {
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
  std::filesystem::create_directories(cache, error);
  const std::filesystem::path folder = cache / "zelvo";
  EnsurePrivateFolder(folder);
  return folder;
}

bool IsAlreadyRunning(const std::filesystem::path& lockFolder, std::string_view name) {
  if (lockFolder.empty()) return false;
  const std::filesystem::path file = lockFolder / LockFileName(name);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (LockWithRetry(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool heldByOther = errno == EWOULDBLOCK;
    ::close(fd);
    return heldByOther;
  }
  KeepOpenForLife(fd);
  return false;
}

bool IsFileInUse(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = LockWithRetry(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

}  // namespace zelvo
