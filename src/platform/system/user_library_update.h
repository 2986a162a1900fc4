#pragma once
// An update of a library this user may not write (an installed package's, shared by all
// users) goes to the user's own copy: once the update file has passed its check, the
// library is copied into the user's data folder, the library object is opened on the copy,
// and the copy is updated. The shared file stays as it was; the copy is found before it
// from then on (see library_places.h).
#include <filesystem>

#include "core/app/app_state.h"
#include "core/update/apply_update.h"

namespace zelvo {

// update::ApplyUpdate on state.PakFile; for a shared library (state.LibraryUserCopy set), on
// that copy, made first, which the state then names as its library. When the copy cannot be
// made, the result is Failed and the state, the shared file and the user's folder are as
// they were.
update::ApplyResult ApplyUpdateForUser(AppState& state, TPAKFile& updateArchive,
                                       const std::filesystem::path& updateFile,
                                       const update::UpdateOptions& options,
                                       const update::ApplyCallbacks& callbacks);

}  // namespace zelvo
