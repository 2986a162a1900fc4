#pragma once
// Names of artists, albums and tracks as parts of the library's entry names
// ("Text/<artist>/<album>/<track>.zelvo", at most 119 bytes, no "/", "\", ":" or control
// character, no part "." or ".."). Titles and names from song files are made to fit:
//   - "/" and "\" become "-", ":" becomes " -" (so "Часть 1: Начало" reads "Часть 1 - Начало"),
//     control characters a blank; blanks are merged and trimmed;
//   - a track name does not begin with "--" (the album's list reads such a line as a
//     separator): its leading dashes are dropped;
//   - an artist or album folder keeps at most kMaxFolderNameBytes bytes, a track the rest of
//     the entry's room, cut at a blank when one is near;
//   - a name left empty, or "." or "..", gets the fallback the caller gives;
//   - a track name taken already in its album (letter case aside), or "list"/"info", gets
//     " (2)", " (3)", ... within the room.
#include <functional>
#include <string>
#include <string_view>

namespace zelvo::songs {

inline constexpr std::size_t kMaxFolderNameBytes = 40;

// An artist or album folder name for a windows-1251 display name; `fallback` when nothing is left.
std::string FolderNameFor(std::string_view displayName, std::string_view fallback);

// A track name (without ".zelvo") for a title in the album folder "Text/<artist>/<album>",
// free of the names `taken` answers true for (compared without regard to letter case by the
// caller). `fallback` when the title leaves nothing.
std::string TrackNameFor(std::string_view title, std::string_view albumFolder, std::string_view fallback,
                         const std::function<bool(std::string_view trackName)>& taken);

}  // namespace zelvo::songs
