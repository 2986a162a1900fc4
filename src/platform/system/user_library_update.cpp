/*
 * Applies an update either in place or into the user's copy of a shared library. It then switches
 * the state to the copy once the copy is open. RemoveUserCopyLeftovers clears files an interrupted
 * copy update left behind.
 */
#include "platform/system/user_library_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/io/temp_files.h"
#include "core/library/archive/pending_file.h"

namespace zelvo {

update::ApplyResult ApplyUpdateForUser(AppState& state, TPAKFile& updateArchive, const std::filesystem::path& updateFile,
                                       const update::UpdateOptions& options, const update::ApplyCallbacks& callbacks) {
  // An empty LibraryUserCopy means the library is updated in place.
  if (state.LibraryUserCopy.empty()) {
    return update::ApplyUpdate(state.PakFile, updateArchive, updateFile, options, callbacks);
  }
  const std::filesystem::path copy = state.LibraryUserCopy;
  update::ApplyResult result =
      update::ApplyUpdateToCopy(state.PakFile, updateArchive, updateFile, copy, options, callbacks);
  // The state names the copy only when the open archive is now that copy. Otherwise it is left
  // unchanged.
  if (state.PakFile.IsOpen() && state.PakFile.ArchiveFileName() == copy) {
    state.LibraryFile = copy;
    state.LibraryUserCopy.clear();
  }
  return result;
}

void RemoveUserCopyLeftovers(const std::filesystem::path& userCopy) {
  RemoveStaleTempFiles(userCopy);
  const std::filesystem::path pending = archive_io::PendingPathFor(userCopy);
  struct stat info {};
  // lstat does not follow a link. Only a regular file owned by the effective user is removed as
  // pending.
  if (::lstat(pending.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
    archive_io::RemoveStalePendingFile(userCopy);
  }
}

}  // namespace zelvo
