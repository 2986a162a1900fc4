// Single changes committed at once, and reading a text back for the editor.
#include <new>

#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/library/edit/library_edit.h"

namespace zelvo::edit {
namespace {

// Runs `change` on a batch of its own and commits it; a refusal of the change or of the lock
// comes back as the result.
template <typename Change>
EditResult CommitOne(TPAKFile& library, std::string_view textKey, Change change) {
  // The LibraryEdit lives only inside the try, so its lock is released when the result is returned
  // or a failure is caught.
  try {
    LibraryEdit edit(library, std::string(textKey));
    change(edit);
    return edit.Commit();
  } catch (const EditError& error) {
    EditResult result;
    result.Failure = error.Failure;
    result.Error = error.what();
    result.TextError = error.TextError;
    return result;
  } catch (const ArchiveError& error) {
    EditResult result;
    result.Failure = error.GetKind() == ArchiveError::Kind::InUse ? EditFailure::InUse
                     : error.GetKind() == ArchiveError::Kind::Refused ? EditFailure::ReadOnly
                                                                      : EditFailure::Damaged;
    result.Error = error.what();
    result.SystemError = error.SystemError();
    return result;
  } catch (const std::bad_alloc&) {
    EditResult result;
    result.Failure = EditFailure::OutOfMemory;
    result.Error = "There is not enough memory to change the library";
    return result;
  }
}

}  // namespace

EditResult SaveSong(TPAKFile& library, std::string_view textKey, const std::optional<TrackPlace>& replacing,
                    const songs::Song& song) {
  return CommitOne(library, textKey, [&](LibraryEdit& edit) {
    if (replacing)
      edit.Replace(*replacing, song);
    else
      edit.Add(song);
  });
}

EditResult DeleteSong(TPAKFile& library, std::string_view textKey, const TrackPlace& place) {
  return CommitOne(library, textKey, [&](LibraryEdit& edit) { edit.Remove(place); });
}

EditResult SaveAlbumDetails(TPAKFile& library, std::string_view artist, std::string_view album,
                            const AlbumDetails& details) {
  // The key is empty because SetAlbumDetails stores no text: "info" is written as plain lines.
  return CommitOne(library, "", [&](LibraryEdit& edit) { edit.SetAlbumDetails(artist, album, details); });
}

std::optional<songs::Song> LoadSong(const TPAKFile& library, std::string_view textKey, const TrackPlace& place) {
  // A missing entry gives nullopt, and no album info is read.
  const std::optional<Lines> lines = ReadTrackLines(library, TrackEntryName(place.Artist, place.Album, place.Track), textKey);
  if (!lines) return std::nullopt;
  songs::Song song = songs::SongOfTrack(ParseTrackText(*lines));
  // The album's shown names replace any artist or album the parsed text carried.
  const InfoAlbumTP info = ReadAlbumInfo(library, place.Artist, place.Album);
  song.Artist = info.Artist;
  song.Album = info.Album;
  return song;
}

std::optional<AlbumDetails> LoadAlbumDetails(const TPAKFile& library, std::string_view artist, std::string_view album) {
  const std::optional<Lines> lines = ReadPlainEntry(library, AlbumFolder(artist, album) + "/" + std::string(kInfoName));
  if (!lines) return std::nullopt;
  AlbumDetails details;
  // Each missing line takes its fallback: the folder names for the first two lines, kNoYear and
  // kNoImage for the next two.
  const auto line = [&](std::size_t index, std::string fallback) {
    return index < lines->size() ? (*lines)[index] : fallback;
  };
  details.Artist = line(0, std::string(artist));
  details.Album = line(1, std::string(album));
  details.Year = line(2, std::string(kNoYear));
  details.Cover = line(3, std::string(kNoImage));
  // The description is every line from the fifth on, matching the layout that AlbumInfoLines
  // writes.
  if (lines->size() > 4) details.Description.assign(lines->begin() + 4, lines->end());
  return details;
}

}  // namespace zelvo::edit
