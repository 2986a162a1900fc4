/*
 * Builds temporary names from a dot, the target's file name (possibly shortened), a program marker
 * and six characters that mkostemp fills in. It also deletes such files from the target's folder
 * when they look abandoned. Both functions build on Prefix, so the scan matches exactly the names
 * that the template produces. A file is deleted only if it is a regular file owned by the
 * effective user, at least 60 seconds old, and not locked by anyone.
 */
#include "core/io/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace zelvo {
namespace {

constexpr std::string_view kMarker = ".zelvo-save-";
constexpr std::string_view kRandomPart = "XXXXXX";  // what mkostemp replaces
// Keeps the temporary name within the 255 bytes a file name may have.
constexpr std::size_t kMaxNamePart = 200;
// A file younger than this may belong to a writer that has created it but not locked it yet.
constexpr std::time_t kStaleAfterSeconds = 60;

std::string NamePart(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  if (name.size() <= kMaxNamePart) return name;
  std::size_t cut = kMaxNamePart;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  return name.substr(0, cut);
}

std::string Prefix(const std::filesystem::path& target) { return "." + NamePart(target) + std::string(kMarker); }

void RemoveIfStale(int folderFd, const char* name) {
  // O_NOFOLLOW makes a symlink under the name fail to open, so nothing it points to is checked or
  // deleted. O_NONBLOCK keeps a FIFO from blocking the open.
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     std::time(nullptr) - st.st_mtime >= kStaleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // The file is unlinked while the lock is held, so no writer can take it in between.
  if (stale) ::unlinkat(folderFd, name, 0);
  ::close(fd);
}

}  // namespace

std::string TempFileTemplate(const std::filesystem::path& target) {
  return (target.parent_path() / (Prefix(target) + std::string(kRandomPart))).string();
}

void RemoveStaleTempFiles(const std::filesystem::path& target) {
  // A bare file name has an empty parent, which means the current folder.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  // Once fdopendir succeeds, folderFd belongs to the listing and closedir closes it.
  DIR* listing = ::fdopendir(folderFd);
  if (listing == nullptr) {
    ::close(folderFd);
    return;
  }
  const std::string prefix = Prefix(target);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    // The exact length keeps out longer names that merely begin with this prefix, such as the
    // temporaries of a target whose name continues past this one.
    if (name.size() == prefix.size() + kRandomPart.size() && name.starts_with(prefix)) {
      RemoveIfStale(folderFd, entry->d_name);
    }
  }
  ::closedir(listing);
}

}  // namespace zelvo
