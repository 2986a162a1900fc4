#pragma once
// Applying an update file to the library: the file is checked, its steps are run over the
// library's directory as a plan, the counts and the applied-update record are added, and
// the resulting library is written once beside the old one and renamed over it. The
// library object is then opened again on the new file. A failure anywhere before the
// rename leaves the library exactly as it was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/update/update_check.h"
#include "core/update/update_walk.h"

namespace zelvo::update {

struct ApplyCallbacks {
  WalkCallbacks Steps;
  // The steps are done (cancelled: true when they stopped at a check point); the library is
  // being written now, which cannot be cancelled.
  std::function<void(bool cancelled)> OnWriting;
  std::function<void(std::int64_t written, std::int64_t total)> OnWriteProgress;
};

enum class ApplyStatus {
  Completed,  // every step applied; "score" and the record "update/" + date written
  Cancelled,  // the steps up to the check point applied, "score" rewritten, no record
  Refused,    // the check failed (Check says why); nothing changed
  Failed,     // reading or writing failed (Error says why)
};

struct ApplyResult {
  ApplyStatus Status = ApplyStatus::Completed;
  CheckResult Check;
  std::string Error;  // English, naming the file and the reason
  bool InUse = false;    // another process has the library open
  int SystemError = 0;   // errno of the failed call, when one failed
  bool NoSpace = false;
  bool UpdateChanged = false;  // the update file was written into after it was checked
  bool ForeignOwner = false;   // the library's owner or group could not be kept
  std::int64_t SpaceNeeded = 0;
  std::int64_t SpaceAvailable = 0;
  // Failed after the new library was put in place (its folder could not be synced, or it
  // could not be opened again); otherwise a failure left the library as it was.
  bool LibraryReplaced = false;
  bool LibraryOpen = true;  // false when the library object could not be opened again
  // The other names (hard links) the old library had when it was replaced: they still name
  // the old file, so under them the library is as it was before the update.
  int OtherNamesKeepingOld = 0;
};

// `library` is the library archive, open for reading and writing; `updateArchive` the
// update window's own archive object, closed at the end. When it is open (on the file the
// caller checked), that file is checked again and applied as it is, never opened again by
// name: a file renamed over its name meanwhile changes nothing, and one written into is
// refused. When it is closed, `updateFile` is opened in it and checked.
ApplyResult ApplyUpdate(TPAKFile& library, TPAKFile& updateArchive, const std::filesystem::path& updateFile,
                        const UpdateOptions& options, const ApplyCallbacks& callbacks);

// The same for a library this process may only read (one that all users share, opened
// ReadOnly): the updated library is written in one pass as `userCopy`, a new file of this
// user's (its folder made when missing), and the shared file stays as it was. When the copy is
// in place, `library` is open on it for reading and writing; a failure before that leaves no
// copy and `library` open on the shared file.
ApplyResult ApplyUpdateToCopy(TPAKFile& library, TPAKFile& updateArchive, const std::filesystem::path& updateFile,
                              const std::filesystem::path& userCopy, const UpdateOptions& options,
                              const ApplyCallbacks& callbacks);

}  // namespace zelvo::update
