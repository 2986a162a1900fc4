#pragma once
// An update of a library this user may not write (an installed package's, shared by all
// users) goes to the user's own copy: the updated library is written straight into the
// user's data folder, in one pass, and the program uses it from then on. The shared file
// stays as it was; the copy is found before it from then on (see library_places.h).
#include <filesystem>

#include "core/app/app_state.h"
#include "core/update/apply_update.h"

namespace zelvo {

// update::ApplyUpdate on state.PakFile; for a shared library (state.LibraryUserCopy set),
// update::ApplyUpdateToCopy into that copy, which the state then names as its library. When
// the copy is not written, the state and the shared file are as they were, and no file of
// the copy is left in the user's folder.
update::ApplyResult ApplyUpdateForUser(AppState& state, TPAKFile& updateArchive,
                                       const std::filesystem::path& updateFile,
                                       const update::UpdateOptions& options,
                                       const update::ApplyCallbacks& callbacks);

// Removes what an update of the user's copy, killed half way, left beside it: the unfinished
// new library and temporary files of ours (by the form of their names, regular files of this
// user's that no process is writing). Failures are ignored; what is left waits for the next
// start.
void RemoveUserCopyLeftovers(const std::filesystem::path& userCopy);

}  // namespace zelvo
