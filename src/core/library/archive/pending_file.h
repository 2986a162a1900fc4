#pragma once
// The new archive that a replacement of the whole file (an update) writes beside the archive
// before renaming it over it, and the removal of one that an interrupted replacement left.
#include <filesystem>
#include <optional>

#include "core/io/removed_on_interrupt.h"
#include "core/library/archive/file_io.h"

namespace zelvo::archive_io {

// "<archive>.update-pending", beside the archive's real file.
std::filesystem::path PendingPathFor(const std::filesystem::path& archive);

// Removes the pending file beside `archive` when it is a regular file of this user's or the
// archive owner's that no process holds locked: its writer keeps an exclusive lock on it
// until the rename, and the caller holds the archive's exclusive lock, which every writer of
// a replacement takes first. True when one
// was removed; one that cannot be removed is left for the next attempt.
bool RemoveStalePendingFile(const std::filesystem::path& archive);

// The pending file while it is written. It is created exclusively (never through a link,
// never over a file another user put there: either refuses with an ArchiveError) and locked
// exclusively. Until it has been renamed over the archive it is removed when this object
// goes (a failure, a refusal) and when the process is interrupted (SIGINT, SIGTERM, SIGHUP);
// both remove it through its folder's descriptor, so that a folder renamed meanwhile keeps
// no complete new library either.
class PendingFile {
 public:
  explicit PendingFile(const std::filesystem::path& archive);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  PosixFile& File() { return file_; }
  // Renames the written file over the archive (see RenameFile); from then on it is the
  // archive's file and is no longer removed. Returns it, still open and locked.
  PosixFile RenameOverArchive();

 private:
  std::filesystem::path archive_;
  int folderFd_ = -1;
  PosixFile file_;
  std::optional<RemovedOnInterrupt> interruptGuard_;
};

}  // namespace zelvo::archive_io
