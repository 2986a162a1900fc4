#pragma once
// Writing the text in view to a file in the format its name asks for.
#include <filesystem>
#include <optional>
#include <string>

#include "core/app/app_state.h"
#include "core/pages/file_names.h"

namespace zelvo {

// What the main window has selected: the texts of the artist box, the album box and the
// selected track-list item (none when the artist page is shown).
struct SaveSelection {
  std::string Artist;
  std::string Album;
  std::optional<std::string> TrackItem;
};

// Empty message: the file was written. Otherwise nothing was written and the message
// (UTF-8, Russian, naming the file or the text) says why.
struct SaveResult {
  bool Written = false;
  std::string Message;
  // The library could not be read: its error, so that a window can say the reason in its
  // own words (UnreadableLibraryMessage); Message gives a general one.
  std::optional<ArchiveError> LibraryError;
};

// The message for a text not saved because the library could not be read, with the reason
// (UTF-8) after a colon.
std::string UnreadableLibraryMessage(std::string_view reason);

// Writes the selected track as RTF, HTML (the page of the text view, byte for byte) or
// plain text; with no track selected, HTML writes the artist's information page. The
// file is replaced atomically, so a failed write leaves an existing file as it was.
SaveResult WriteSavedText(const AppState& state, const SaveSelection& selection, SaveFormat format,
                          const std::filesystem::path& target);

// The message for a chosen name whose extension names no format.
std::string UnknownFormatMessage(const std::filesystem::path& target);

}  // namespace zelvo
