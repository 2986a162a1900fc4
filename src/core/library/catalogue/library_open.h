#pragma once
// Opening the library archive with its checks, and reading its version and totals.
// Messages are UTF-8, ready to be shown under the title "Ошибка!".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/app_state.h"

namespace zelvo {

enum class LibraryOpenStatus {
  Opened,
  MissingFile,    // no such file in the program's folder
  NotRecognised,  // the archive's magic is not "ZELVO"
  CannotOpen,     // the archive raised: locked, unreadable, damaged, or the compressed kind
  NoVersion,      // no "version" entry
  WrongVersion,   // line 0 of "version" is not exactly "2.1"
};

struct LibraryOpenResult {
  LibraryOpenStatus Status = LibraryOpenStatus::Opened;
  std::string Message;  // empty when opened; the program ends after showing it
  // CannotOpen: the archive's error, so that a window can say the reason in its own words
  // (CannotOpenMessage); Message gives a general one.
  std::optional<ArchiveError> Cause;
  bool Opened() const { return Status == LibraryOpenStatus::Opened; }
};

// The message for a library that cannot be opened, with the reason (UTF-8) after a colon.
std::string CannotOpenMessage(std::string_view dataFileName, std::string_view reason);

// Closes everything the archive object holds, then opens programFolder / dataFileName (for
// reading and writing unless `mode` says otherwise; others may read) and checks its magic
// and version. On any failure the archive object is left closed.
LibraryOpenResult OpenLibraryArchive(TPAKFile& archive, const std::filesystem::path& programFolder,
                                     std::string_view dataFileName, OpenMode mode = OpenMode::ReadWrite);

// The same for the archive at `file`; `dataFileName` (windows-1251) names it in the messages.
LibraryOpenResult OpenLibraryFile(TPAKFile& archive, const std::filesystem::path& file, std::string_view dataFileName,
                                  OpenMode mode = OpenMode::ReadWrite);

// Line 0 of "version"; nullopt when there is no such entry, "" when it is empty.
std::optional<std::string> ReadLibraryVersion(const TPAKFile& archive);

// Reads lines 0, 1, 2 of "score" into ArtistsTotal, AlbumsTotal, TextsTotal and returns
// line 2 as it stands, for the status bar. Without "score" nothing changes and the result
// is nullopt. A line that is missing or not a decimal 32-bit integer (blanks around it
// allowed) leaves its total unchanged, like a missing "score"; a missing line 2 gives "".
std::optional<std::string> LoadLibraryTotals(const TPAKFile& archive, AppState& state);

struct OpenLibraryResult : LibraryOpenResult {
  std::optional<std::string> TextsStatus;  // what LoadLibraryTotals returned
};

// The library file the state names: LibraryFile, else DataFileName in ProgramInfo.Path.
std::filesystem::path LibraryFileOf(const AppState& state);

// OpenLibraryArchive on state.PakFile with LibraryFileOf(state), for reading only when the
// library is shared (LibraryUserCopy set); when it opens,
// sets LibraryOpen, loads the totals and builds ArtistChain without the hidden artists.
OpenLibraryResult OpenLibrary(AppState& state);

}  // namespace zelvo
