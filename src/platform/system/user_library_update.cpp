#include "platform/system/user_library_update.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/io/temp_files.h"
#include "core/library/catalogue/library_open.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

class CopyError : public std::runtime_error {
 public:
  CopyError(const std::string& what, const fs::path& file, int error)
      : std::runtime_error(what + " \"" + file.string() + "\": " + std::strerror(error)), error_(error) {}
  int SystemError() const { return error_; }

 private:
  int error_;
};

void SyncOrThrow(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw CopyError("Cannot open", path, errno);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) throw CopyError("Cannot sync", path, error);
}

// Copies `from` to `to` whole or not at all: into a temporary file beside `to`, synced, then
// renamed over it. The folder is made (owner only) when missing.
void CopyWhole(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (error) throw CopyError("Cannot make the folder", to.parent_path(), error.value());
  std::string temp = TempFileTemplate(to);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw CopyError("Cannot create a file next to", to, errno);
  ::close(fd);
  try {
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error);
    if (error) throw CopyError("Cannot copy the library to", to, error.value());
    SyncOrThrow(temp, O_RDONLY);
    if (::rename(temp.c_str(), to.c_str()) != 0) throw CopyError("Cannot rename a file to", to, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncOrThrow(to.parent_path(), O_RDONLY | O_DIRECTORY);
}

update::ApplyResult Failed(const std::string& text, int systemError) {
  update::ApplyResult result;
  result.Status = update::ApplyStatus::Failed;
  result.Error = text + ". The library is unchanged.";
  result.SystemError = systemError;
  return result;
}

// Opens the library object on the user's copy and makes the state name it. When it cannot
// be opened, the copy is removed and the shared library opened again.
void SwitchToCopy(AppState& state, const fs::path& shared, const fs::path& copy) {
  state.PakFile.CloseAll();
  try {
    if (state.PakFile.OpenArchive(copy, OpenMode::ReadWrite)) {
      state.LibraryFile = copy;
      state.LibraryUserCopy.clear();
      return;
    }
    throw ArchiveError(ArchiveError::Kind::Damaged, "The copy of the library \"" + copy.string() + "\" is not recognised");
  } catch (const ArchiveError&) {
    state.PakFile.CloseAll();
    std::error_code ignored;
    fs::remove(copy, ignored);
    state.PakFile.OpenArchive(shared, OpenMode::ReadOnly);
    throw;
  }
}

}  // namespace

update::ApplyResult ApplyUpdateForUser(AppState& state, TPAKFile& updateArchive, const fs::path& updateFile,
                                       const update::UpdateOptions& options, const update::ApplyCallbacks& callbacks) {
  if (!state.LibraryUserCopy.empty()) {
    // A refused update file leaves no copy behind. The file that passes stays open, so the
    // copy is updated from the very file checked here, never from one opened again by name.
    update::ApplyResult refused;
    refused.Check = updateArchive.IsOpen() ? update::CheckOpenUpdate(updateArchive, state.PakFile, options)
                                           : update::CheckUpdateFile(updateArchive, state.PakFile, updateFile, options);
    if (!refused.Check.Passed()) {
      updateArchive.CloseAll();
      refused.Status = update::ApplyStatus::Refused;
      return refused;
    }
    const fs::path shared = LibraryFileOf(state);
    const fs::path userFile = state.LibraryUserCopy;
    try {
      CopyWhole(shared, userFile);
      SwitchToCopy(state, shared, userFile);
    } catch (const CopyError& error) {
      return Failed(error.what(), error.SystemError());
    } catch (const ArchiveError& error) {
      update::ApplyResult failed = Failed(error.what(), error.SystemError());
      failed.LibraryOpen = state.PakFile.IsOpen();
      return failed;
    }
  }
  return update::ApplyUpdate(state.PakFile, updateArchive, updateFile, options, callbacks);
}

}  // namespace zelvo
