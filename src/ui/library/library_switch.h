#pragma once
// Opening another library in the running program: the same checks, lock and messages as at
// start-up, first on the side, so that a library that cannot be opened leaves the one in
// use open and untouched.
#include <QString>
#include <filesystem>
#include <optional>

#include "core/app/app_state.h"

namespace zelvo::ui {

// Opens `file` as the program's library (state.PakFile, LibraryFile, DataFileName) and forgets
// what belonged to the one before it: the last search, its phrase and the album in view.
// The message when it cannot be opened; the library before it is then open as it was.
std::optional<QString> SwitchLibrary(AppState& state, const std::filesystem::path& file);

}  // namespace zelvo::ui
