#include "core/update/apply_update.h"

#include <cerrno>
#include <new>
#include <optional>

#include "core/update/library_plan.h"
#include "core/update/plan_writer.h"

namespace zelvo::update {
namespace fs = std::filesystem;

namespace {

ApplyResult FailedWith(const std::string& error) {
  ApplyResult result;
  result.Status = ApplyStatus::Failed;
  result.Error = error;
  return result;
}

ApplyResult FailedWith(const ArchiveError& error, const std::string& text) {
  ApplyResult result = FailedWith(text);
  result.InUse = error.GetKind() == ArchiveError::Kind::InUse;
  result.SystemError = error.SystemError();
  return result;
}

// The message of a failure that left the library as it was, said once.
std::string Unchanged(std::string text) {
  constexpr std::string_view kUnchanged = "The library is unchanged.";
  if (text.ends_with(kUnchanged)) return text;
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text + ". " + std::string(kUnchanged);
}

// Opens the library object on the new file, by the name it was opened with (or as the user's
// copy), and makes sure that the name still stands for that file. The new file's exclusive
// lock is given up only now, for the shared one the object takes. A copy that cannot be opened
// leaves the object on the shared library again, read only.
void Reopen(TPAKFile& library, const fs::path& path, const fs::path& shared, archive_io::PosixFile& newFile,
            ApplyResult& result) {
  try {
    OpenReplacedLibrary(library, path, newFile);
  } catch (const ArchiveError& error) {
    result.Status = ApplyStatus::Failed;
    result.Error = std::string("The library was updated but cannot be opened again: ") + error.what();
    result.SystemError = error.SystemError();
    result.LibraryReplaced = true;
    result.LibraryOpen = false;
    if (path != shared) {
      try {
        result.LibraryOpen = library.OpenArchive(shared, OpenMode::ReadOnly);
      } catch (const ArchiveError&) {
        library.CloseAll();
      }
    }
  }
}

// `userCopy` empty: the library is replaced; else the result goes to that copy.
ApplyResult Apply(TPAKFile& library, TPAKFile& updateArchive, const fs::path& updateFile, const fs::path& userCopy,
                  const UpdateOptions& options, const ApplyCallbacks& callbacks) {
  ApplyResult result;
  result.Check = updateArchive.IsOpen() ? CheckOpenUpdate(updateArchive, library, options)
                                        : CheckUpdateFile(updateArchive, library, updateFile, options);
  if (!result.Check.Passed()) {
    result.Status = ApplyStatus::Refused;
    return result;
  }
  const fs::path libraryPath = library.ArchiveFileName();
  archive_io::PosixFile newFile;
  try {
    // No other process changes the library from the plan until the new file has taken its
    // place: a library replaced is locked exclusively, and the shared lock that a library only
    // read is held with keeps every writer out.
    std::optional<TPAKFile::ExclusiveChange> exclusive;
    if (userCopy.empty()) exclusive.emplace(library.LockForChange());
    LibraryLayout layout = ReadLibraryLayout(library);
    LibraryPlan plan(std::move(layout.Entries));
    const bool completed = WalkUpdate(updateArchive, plan, callbacks.Steps) == WalkEnd::Completed;
    FinishPlan(plan, result.Check.Date, completed);
    result.Status = completed ? ApplyStatus::Completed : ApplyStatus::Cancelled;
    if (callbacks.OnWriting) callbacks.OnWriting(!completed);
    const int otherNames = library.ActiveFile().LinkCount() - 1;
    newFile = WriteAndReplace(layout.Header, plan.Result(),
                              {&library, &updateArchive, &plan.MemoryPieces(), result.Check.Seal.get()},
                              callbacks.OnWriteProgress, userCopy);
    if (userCopy.empty()) result.OtherNamesKeepingOld = otherNames;
  } catch (const NoSpaceError& error) {
    result = FailedWith(error, Unchanged(error.what()));
    result.NoSpace = true;
    result.SpaceNeeded = error.Needed;
    result.SpaceAvailable = error.Available;
  } catch (const NotDurableError& error) {
    result = FailedWith(error, std::string("The library was updated, but the change may not survive a power loss: ") +
                                   error.what());
    result.LibraryReplaced = true;
  } catch (const UpdateChangedError& error) {
    result = FailedWith(error, Unchanged(error.what()));
    result.UpdateChanged = true;
  } catch (const ForeignOwnerError& error) {
    result = FailedWith(error, Unchanged(error.what()));
    result.ForeignOwner = true;
  } catch (const PlanError& error) {
    result = FailedWith(Unchanged(std::string("The update cannot be applied: ") + error.what()));
  } catch (const ArchiveError& error) {
    result = FailedWith(error, Unchanged(error.what()));
  } catch (const std::bad_alloc&) {
    result = FailedWith(Unchanged("There is not enough memory to apply the update"));
    result.SystemError = ENOMEM;
  }
  updateArchive.CloseAll();
  if (result.Status != ApplyStatus::Failed || result.LibraryReplaced) {
    Reopen(library, userCopy.empty() ? libraryPath : userCopy, libraryPath, newFile, result);
  }
  return result;
}

}  // namespace

ApplyResult ApplyUpdate(TPAKFile& library, TPAKFile& updateArchive, const fs::path& updateFile,
                        const UpdateOptions& options, const ApplyCallbacks& callbacks) {
  return Apply(library, updateArchive, updateFile, {}, options, callbacks);
}

ApplyResult ApplyUpdateToCopy(TPAKFile& library, TPAKFile& updateArchive, const fs::path& updateFile,
                              const fs::path& userCopy, const UpdateOptions& options, const ApplyCallbacks& callbacks) {
  return Apply(library, updateArchive, updateFile, userCopy, options, callbacks);
}

}  // namespace zelvo::update
