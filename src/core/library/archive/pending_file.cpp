#include "core/library/archive/pending_file.h"

#include <sys/stat.h>

#include "core/library/archive/file_io.h"

namespace zelvo::archive_io {

std::filesystem::path PendingPathFor(const std::filesystem::path& archive) {
  std::filesystem::path pending = archive;
  pending += ".update-pending";
  return pending;
}

bool RemoveStalePendingFile(const std::filesystem::path& archive) {
  const std::filesystem::path pending = PendingPathFor(archive);
  // Only a file of ours: whatever else holds the name (a link, a folder) is left alone.
  struct stat info {};
  if (::lstat(pending.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  try {
    PosixFile file(pending, PosixFile::Access::Read);
    if (!file.TryLockExclusive()) return false;  // its writer is still at work
    RemoveFile(pending);
    SyncFolderOf(pending);
  } catch (const ArchiveError&) {
    return false;
  }
  return true;
}

}  // namespace zelvo::archive_io
