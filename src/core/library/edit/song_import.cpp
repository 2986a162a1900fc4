/*
 * Imports gathered songs through one LibraryEdit: each song is added in memory, refusals are
 * collected per song, and a single Commit writes the library. The cancel flag is checked before
 * the edit starts, before each song and before the write; cancelling returns with Added at zero.
 * ArchiveError and bad_alloc thrown anywhere inside are turned into a failed EditResult with Added
 * at zero.
 */
#include "core/library/edit/song_import.h"

#include <new>

namespace zelvo::edit {
namespace {

bool Cancelled(const ImportCallbacks& callbacks) { return callbacks.Cancel && callbacks.Cancel->load(); }

}  // namespace

ImportResult ImportSongs(TPAKFile& library, std::string_view textKey, const std::vector<songs::SourceSong>& songs,
                         const ImportDefaults& defaults, const ImportCallbacks& callbacks) {
  ImportResult result;
  // Cancelled before any work: the edit is not even opened.
  if (Cancelled(callbacks)) {
    result.Cancelled = true;
    return result;
  }
  try {
    LibraryEdit edit(library, std::string(textKey), defaults.Artist, defaults.Album);
    for (std::size_t i = 0; i < songs.size(); ++i) {
      if (Cancelled(callbacks)) {
        result.Cancelled = true;
        // Added songs exist only in the edit, which is dropped here, so none of them count.
        result.Added = 0;
        return result;
      }
      try {
        edit.Add(songs[i].Song);
        ++result.Added;
      } catch (const EditError& error) {
        // A refusal without a text problem gets NameUnusable with the edit's message, so every
        // refusal carries a problem.
        result.Refused.push_back(
            {songs[i].File, error.TextError.value_or(songs::SongFileError{songs::SongProblem::NameUnusable, 0, {}, error.what()})});
      }
      if (callbacks.OnSong) callbacks.OnSong(i + 1, songs.size());
    }
    if (Cancelled(callbacks)) {
      result.Cancelled = true;
      result.Added = 0;
      return result;
    }
    // When every song was refused, Commit is skipped and the library stays unwritten.
    if (result.Added == 0) return result;  // nothing to write
    if (callbacks.OnWriting) callbacks.OnWriting();
    result.Write = edit.Commit(callbacks.OnWrite);
    // Added survives a failed write only when LibraryReplaced is set.
    if (!result.Write.Succeeded() && !result.Write.LibraryReplaced) result.Added = 0;
  } catch (const ArchiveError& error) {
    // InUse maps to InUse, Refused to ReadOnly, and any other kind to Damaged.
    result.Write.Failure = error.GetKind() == ArchiveError::Kind::InUse    ? EditFailure::InUse
                           : error.GetKind() == ArchiveError::Kind::Refused ? EditFailure::ReadOnly
                                                                            : EditFailure::Damaged;
    result.Write.Error = error.what();
    result.Write.SystemError = error.SystemError();
    result.Added = 0;
  } catch (const std::bad_alloc&) {
    result.Write.Failure = EditFailure::OutOfMemory;
    result.Write.Error = "There is not enough memory to import the songs";
    result.Added = 0;
  }
  return result;
}

}  // namespace zelvo::edit
