#include "core/library/archive/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zelvo::archive_io {

std::filesystem::path PendingPathFor(const std::filesystem::path& archive) {
  std::filesystem::path pending = archive;
  pending += ".update-pending";
  return pending;
}

bool RemoveStalePendingFile(const std::filesystem::path& archive) {
  const std::filesystem::path pending = PendingPathFor(archive);
  // Only a file of ours: whatever else holds the name (a link, a folder, a file of another
  // user's) is left alone. Ours is this user's, or the library owner's when root wrote it;
  // a first user's copy killed half way left its pending file without a library beside it.
  struct stat info {};
  struct stat archiveInfo {};
  if (::lstat(pending.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const bool ownersFile = ::stat(archive.c_str(), &archiveInfo) == 0 && info.st_uid == archiveInfo.st_uid;
  if (info.st_uid != ::geteuid() && !ownersFile) return false;
  try {
    PosixFile file(pending, PosixFile::Access::ReadNoLink);
    if (!file.TryLockExclusive()) return false;  // its writer is still at work
    RemoveFile(pending);
    SyncFolderOf(pending);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

PendingFile::PendingFile(const std::filesystem::path& archive) : archive_(archive) {
  const std::filesystem::path pending = PendingPathFor(archive);
  const std::filesystem::path folder = pending.has_parent_path() ? pending.parent_path() : ".";
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) {
    const int error = errno;
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot open the folder \"" + folder.string() + "\": " + std::strerror(error), error);
  }
  // Guarded from before it exists: an interruption right after its creation removes it too.
  interruptGuard_.emplace(folderFd_, pending.filename().string());
  try {
    file_ = PosixFile(pending, PosixFile::Access::CreateNew);
  } catch (const ArchiveError&) {
    interruptGuard_.reset();
    ::close(folderFd_);
    throw;
  }
  file_.TryLockExclusive();
}

PendingFile::~PendingFile() {
  interruptGuard_.reset();
  if (file_.IsOpen()) {
    file_.Close();
    ::unlinkat(folderFd_, PendingPathFor(archive_).filename().c_str(), 0);
  }
  ::close(folderFd_);
}

PosixFile PendingFile::RenameOverArchive() {
  RenameFile(PendingPathFor(archive_), archive_);
  interruptGuard_.reset();
  return std::move(file_);
}

}  // namespace zelvo::archive_io
