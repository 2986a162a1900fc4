/*
 * Queues changes to a library as a plan over its directory and writes them in one pass at Commit.
 * Impl's constructor takes the exclusive lock, reads the layout, moves its entries into a
 * LibraryPlan and builds PlannedAlbums from the plan's names. Add, Replace, Remove and
 * SetAlbumDetails then change only that plan and each album's in-memory Info, List and Tracks.
 * Commit turns the album state into "info" and "list" entries, recounts "score" from the planned
 * names, writes the new file and reopens the library on it. Queueing calls throw EditError, and
 * the failures Commit catches come back as an EditResult.
 */
#include "core/library/edit/library_edit.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/library_tree.h"
#include "core/library/catalogue/text_entries.h"
#include "core/library/edit/planned_albums.h"
#include "core/songs/entry_naming.h"
#include "core/songs/library_text.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"
#include "core/update/library_plan.h"
#include "core/update/plan_writer.h"
#include "core/update/update_file.h"

namespace zelvo::edit {
namespace fs = std::filesystem;
using update::DataRef;
using update::DataSource;

namespace {

// "Неизвестный исполнитель", "Неизвестный" (the album the catalogue shows last) and
// "Без названия", in windows-1251.
constexpr std::string_view kUnknownArtist = "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xE8\xF1\xEF\xEE\xEB\xED\xE8\xF2\xE5\xEB\xFC";
constexpr std::string_view kUnknownAlbum = "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9";
constexpr std::string_view kUntitled = "\xC1\xE5\xE7 \xED\xE0\xE7\xE2\xE0\xED\xE8\xFF";

// SystemError stays 0 when no system call is to blame.
EditResult Failed(EditFailure failure, std::string error, int systemError = 0) {
  EditResult result;
  result.Failure = failure;
  result.Error = std::move(error);
  result.SystemError = systemError;
  return result;
}

// Kinds not named in the switch keep the System default.
EditResult FailedWith(const ArchiveError& error) {
  EditFailure failure = EditFailure::System;
  switch (error.GetKind()) {
    case ArchiveError::Kind::InUse: failure = EditFailure::InUse; break;
    case ArchiveError::Kind::Damaged:
    case ArchiveError::Kind::Compressed:
    case ArchiveError::Kind::Journal: failure = EditFailure::Damaged; break;
    case ArchiveError::Kind::Refused:
      // Refused covers both a read-only library and the size limit, and only the "2 GB" text in
      // the message tells them apart, so a message without it reads as ReadOnly.
      failure = std::string_view(error.what()).find("2 GB") != std::string_view::npos ? EditFailure::TooLarge
                                                                                      : EditFailure::ReadOnly;
      break;
    case ArchiveError::Kind::SystemCall:
      // EROFS, EACCES and EPERM mean ReadOnly, ENOSPC and EDQUOT mean NoSpace, and any other errno
      // means System.
      failure = error.SystemError() == EROFS || error.SystemError() == EACCES || error.SystemError() == EPERM
                    ? EditFailure::ReadOnly
                    : error.SystemError() == ENOSPC || error.SystemError() == EDQUOT ? EditFailure::NoSpace
                                                                                     : EditFailure::System;
      break;
    case ArchiveError::Kind::NotAFile: failure = EditFailure::Damaged; break;
  }
  return Failed(failure, error.what(), error.SystemError());
}

// The line order is the one LoadAlbumDetails reads back. For example, {"A", "B", "", "", {"d"}}
// gives {"A", "B", kNoYear, kNoImage, "d"}.
Lines AlbumInfoLines(const AlbumDetails& details) {
  Lines lines = {details.Artist, details.Album, details.Year.empty() ? std::string(kNoYear) : details.Year,
                 details.Cover.empty() ? std::string(kNoImage) : details.Cover};
  lines.insert(lines.end(), details.Description.begin(), details.Description.end());
  return lines;
}

std::string OrDefault(std::string_view value, std::string_view fallback) {
  return std::string(value.empty() ? fallback : value);
}

}  // namespace

struct LibraryEdit::Impl {
  // Members are built in declaration order, so the lock is taken before the layout is read. The
  // plan takes layout.Entries by move, and afterwards only layout.Header is used.
  Impl(TPAKFile& library, std::string key, std::string fallbackArtist, std::string fallbackAlbum)
      : library(library),
        key(std::move(key)),
        fallbackArtist(OrDefault(fallbackArtist, kUnknownArtist)),
        fallbackAlbum(OrDefault(fallbackAlbum, kUnknownAlbum)),
        lock(library.LockForChange()),
        layout(update::ReadLibraryLayout(library)),
        plan(std::move(layout.Entries)),
        albums(plan.Names()) {}

  TPAKFile& library;
  std::string key;
  std::string fallbackArtist;
  std::string fallbackAlbum;
  TPAKFile::ExclusiveChange lock;
  update::LibraryLayout layout;
  update::LibraryPlan plan;
  PlannedAlbums albums;
  // The places returned by Add and Replace, in call order; Commit copies them into its result.
  std::vector<TrackPlace> saved;

  std::string Bytes(const DataRef& data) const {
    // For memory data, Offset is an index into MemoryPieces, and at() throws on a bad index.
    // Otherwise Length bytes are read at Offset from the active file.
    if (data.Source == DataSource::Memory) return plan.MemoryPieces().at(static_cast<std::size_t>(data.Offset));
    std::string bytes(static_cast<std::size_t>(data.Length), '\0');
    library.ActiveFile().ReadInto(data.Offset, bytes.data(), bytes.size());
    return bytes;
  }

  std::optional<Lines> PlannedLines(const std::string& name) const {
    const DataRef* data = plan.Find(name);
    if (!data) return std::nullopt;
    return SplitLines(Bytes(*data));
  }

  Lines& ListOf(PlannedAlbum& album) {
    // Loads the list lazily, once: from the planned "list" entry when the album has one, otherwise
    // empty. Later calls return the same edited lines.
    if (!album.List) album.List = album.HasList ? PlannedLines(album.Prefix() + std::string(kListName)).value_or(Lines{}) : Lines{};
    return *album.List;
  }

  // The shown artist and album of an album folder: its info's first lines, else the folders.
  std::pair<std::string, std::string> ShownNames(PlannedAlbum& album) const {
    // Queued Info wins over the stored entry. A missing first or second line falls back to the
    // artist or album folder name.
    Lines info = album.Info ? *album.Info : PlannedLines(album.Prefix() + std::string(kInfoName)).value_or(Lines{});
    return {info.size() > 0 ? info[0] : album.ArtistFolder, info.size() > 1 ? info[1] : album.AlbumFolder};
  }

  std::string StoredText(const songs::Song& song) const {
    // The text is scrambled with the library's key. A character that cannot be stored throws
    // Unstorable with the SongFileError attached, so the caller can show the character and its
    // line.
    songs::StoredTrack stored = songs::StoreTrackText(TrackLinesOf(song), key);
    if (stored.Error)
      throw EditError(EditFailure::Unstorable,
                      "the text \"" + Cp1251ToUtf8(song.Title) + "\" cannot be stored: " + stored.Error->Describe(),
                      stored.Error);
    return std::move(stored.Bytes);
  }

  PlannedAlbum& AlbumFor(const std::string& shownArtist, const std::string& shownAlbum) {
    const std::string artistFolder = songs::FolderNameFor(shownArtist, fallbackArtist);
    const std::string albumFolder = songs::FolderNameFor(shownAlbum, fallbackAlbum);
    bool made = false;
    PlannedAlbum& album = albums.FindOrMake(artistFolder, albumFolder, made);
    // A new info is made only when the album is new, was removed earlier in this batch, or has
    // neither an entry nor queued info. Otherwise the existing year, cover and description
    // survive.
    if (made || album.Removed || (!album.HasInfo && !album.Info)) {
      album.Removed = false;
      album.Info = AlbumInfoLines({shownArtist, shownAlbum, std::string(kNoYear), std::string(kNoImage), {}});
    }
    // A fresh empty list, marked changed, is made when the album is new or has no tracks and no
    // list. An album with tracks but no "list" stays without one.
    if (made || (album.Tracks.empty() && !album.HasList)) {
      album.List = Lines{};
      album.ListChanged = true;
    }
    return album;
  }

  TrackPlace Put(PlannedAlbum& album, const std::string& title, std::string stored, std::string_view keepName = {}) {
    // A non-empty keepName is used as it stands. Otherwise TrackNameFor builds the name, and its
    // taken-check compares case-folded names against album.Tracks, so a name that differs only in
    // case counts as taken.
    std::string track(keepName);
    if (track.empty()) {
      track = songs::TrackNameFor(title, zelvo::AlbumFolder(album.ArtistFolder, album.AlbumFolder), kUntitled,
                                  [&](std::string_view name) { return album.Tracks.count(FoldCaseCp1251(name)) > 0; });
      if (track.empty())
        throw EditError(EditFailure::Unstorable, "the title \"" + Cp1251ToUtf8(title) + "\" leaves no room for a name",
                        songs::SongFileError{songs::SongProblem::NameUnusable, 0, {}, {}});
    }
    // Recording the folded name lets later Puts in the same batch avoid it.
    plan.Add(track + std::string(kTrackSuffix), album.Prefix(), plan.KeepInMemory(std::move(stored)));
    album.Tracks.insert(FoldCaseCp1251(track));
    return {album.ArtistFolder, album.AlbumFolder, track};
  }

  PlannedAlbum& Existing(const TrackPlace& place) {
    PlannedAlbum* album = albums.Find(place.Artist, place.Album);
    // NotFound covers an album that is missing or removed in this batch, a track not in its set,
    // and an entry no longer in the plan.
    if (!album || album->Removed || !album->Tracks.count(FoldCaseCp1251(place.Track)) ||
        !plan.Has(TrackEntryName(place.Artist, place.Album, place.Track)))
      throw EditError(EditFailure::NotFound, "no text \"" + Cp1251ToUtf8(TrackEntryName(place.Artist, place.Album,
                                                                                       place.Track)) + "\"");
    return *album;
  }

  // Takes the track out of its album; an album left without texts is removed whole.
  void TakeOut(PlannedAlbum& album, const TrackPlace& place) {
    plan.Delete(TrackEntryName(album.ArtistFolder, album.AlbumFolder, place.Track));
    album.Tracks.erase(FoldCaseCp1251(place.Track));
    // The list is touched only when the album has one. The line is matched by exact bytes, not
    // case-folded.
    if (album.HasList || album.List) {
      Lines& list = ListOf(album);
      const auto line = std::find(list.begin(), list.end(), place.Track);
      if (line != list.end()) {
        list.erase(line);
        album.ListChanged = true;
      }
    }
    // Clearing Info and leaving an empty, changed List makes WriteAlbumEntries delete both
    // entries.
    if (album.Tracks.empty()) {
      album.Removed = true;
      album.Info.reset();
      album.List = Lines{};
      album.ListChanged = true;
    }
  }

  TrackPlace AddSong(const songs::Song& song) {
    // Storing first means an unstorable text throws before AlbumFor makes or revives an album.
    std::string stored = StoredText(song);
    PlannedAlbum& album = AlbumFor(OrDefault(song.Artist, fallbackArtist), OrDefault(song.Album, fallbackAlbum));
    const TrackPlace place = Put(album, song.Title, std::move(stored));
    // The name is appended only to an existing or freshly made list.
    if (album.List || album.HasList) {
      ListOf(album).push_back(place.Track);
      album.ListChanged = true;
    }
    return place;
  }

  void WriteAlbumEntries() {
    for (PlannedAlbum* album : albums.All()) {
      const std::string prefix = album->Prefix();
      // HasInfo and HasList are cleared, so the album no longer counts as having either entry.
      if (album->Removed) {
        plan.Delete(prefix + std::string(kListName));
        plan.Delete(prefix + std::string(kInfoName));
        album->HasInfo = album->HasList = false;
        continue;
      }
      // Albums whose Info was never set keep their stored "info" entry untouched.
      if (album->Info) {
        plan.Delete(prefix + std::string(kInfoName));
        plan.Add(std::string(kInfoName), prefix, plan.KeepInMemory(JoinLines(*album->Info)));
      }
      // A list emptied to no lines is deleted and not written again.
      if (album->ListChanged && album->List) {
        plan.Delete(prefix + std::string(kListName));
        if (!album->List->empty())
          plan.Add(std::string(kListName), prefix, plan.KeepInMemory(JoinLines(*album->List)));
      }
    }
  }

  void WriteScore() {
    // Counts come from the planned names, so this must run after WriteAlbumEntries has dropped the
    // entries of removed albums.
    const LibraryTree tree(plan.Names());
    int albumCount = 0;
    int texts = 0;
    for (const std::string& artist : tree.Artists()) {
      albumCount += static_cast<int>(tree.AlbumsOf(artist).size());
      texts += tree.TextCount(artist);
    }
    plan.Delete(kScoreEntry);
    plan.Add(kScoreEntry, "", plan.KeepInMemory(update::ScoreText(static_cast<int>(tree.Artists().size()), albumCount, texts)));
  }
};

LibraryEdit::LibraryEdit(TPAKFile& library, std::string textKey, std::string fallbackArtist, std::string fallbackAlbum)
    : impl_(std::make_unique<Impl>(library, std::move(textKey), std::move(fallbackArtist), std::move(fallbackAlbum))) {}

LibraryEdit::~LibraryEdit() = default;

TrackPlace LibraryEdit::Add(const songs::Song& song) {
  const TrackPlace place = impl_->AddSong(song);
  // The place is recorded only if AddSong returned, so a throwing Add leaves saved unchanged.
  impl_->saved.push_back(place);
  return place;
}

TrackPlace LibraryEdit::Replace(const TrackPlace& place, const songs::Song& song) {
  // Existing throws NotFound before anything is changed.
  PlannedAlbum& from = impl_->Existing(place);
  std::string stored = impl_->StoredText(song);
  const std::string entry = TrackEntryName(from.ArtistFolder, from.AlbumFolder, place.Track);
  // The old entry, in the file or in memory, is descrambled only to learn its old title. The track
  // keeps its name only when the title is unchanged.
  const Lines oldLines = DropByProductLine(
      DecodeScrambledBytes(impl_->Bytes(*impl_->plan.Find(entry)), impl_->key));
  const std::string oldTitle = ParseTrackText(oldLines).Title;
  const auto [shownArtist, shownAlbum] = impl_->ShownNames(from);
  // An empty artist or album means keep it, and the others are compared with the shown names byte
  // for byte. For example, Artist "" and an equal Album stay in the same album.
  const bool sameAlbum = (song.Artist.empty() || song.Artist == shownArtist) && (song.Album.empty() || song.Album == shownAlbum);
  TrackPlace result;
  if (sameAlbum) {
    // The track keeps its name, and its line in the album's list its place, unless the title
    // changed. The new entry is planned before the old one goes, so a refusal changes nothing;
    // the old entry, planned first, is the one a deletion by name takes.
    const std::string folded = FoldCaseCp1251(place.Track);
    // The track's own folded name is dropped, so the naming check does not see it as taken. It is
    // put back if Put throws.
    from.Tracks.erase(folded);
    try {
      result = impl_->Put(from, song.Title, std::move(stored), song.Title == oldTitle ? place.Track : std::string());
    } catch (...) {
      from.Tracks.insert(folded);
      throw;
    }
    impl_->plan.Delete(entry);
    if (result.Track != place.Track) {
      // When the name changes, the folded names are swapped and the list line is replaced where it
      // stands, or appended if it is absent.
      from.Tracks.erase(folded);
      from.Tracks.insert(FoldCaseCp1251(result.Track));
      if (from.HasList || from.List) {
        Lines& list = impl_->ListOf(from);
        const auto line = std::find(list.begin(), list.end(), place.Track);
        if (line != list.end())
          *line = result.Track;
        else
          list.push_back(result.Track);
        from.ListChanged = true;
      }
    }
  } else {
    // Empty fields take the current shown names, so only the part the song names moves. The new
    // place is added first, then the old one is taken out, which can remove an album left empty.
    songs::Song moved = song;
    if (moved.Artist.empty()) moved.Artist = shownArtist;
    if (moved.Album.empty()) moved.Album = shownAlbum;
    result = impl_->AddSong(moved);
    impl_->TakeOut(from, place);
  }
  impl_->saved.push_back(result);
  return result;
}

void LibraryEdit::Remove(const TrackPlace& place) { impl_->TakeOut(impl_->Existing(place), place); }

void LibraryEdit::SetAlbumDetails(std::string_view artist, std::string_view album, const AlbumDetails& details) {
  // Only the queued Info is replaced; the track set and list stay as they are.
  PlannedAlbum* found = impl_->albums.Find(artist, album);
  if (!found || found->Removed)
    throw EditError(EditFailure::NotFound, "no album \"" + Cp1251ToUtf8(AlbumFolder(artist, album)) + "\"");
  found->Info = AlbumInfoLines(details);
}

EditResult LibraryEdit::Commit(const std::function<void(std::int64_t, std::int64_t)>& onWrite) {
  EditResult result;
  const fs::path path = impl_->library.ArchiveFileName();
  archive_io::PosixFile newFile;
  try {
    // The album entries must be planned before WriteScore counts the names.
    impl_->WriteAlbumEntries();
    impl_->WriteScore();
    newFile = update::WriteAndReplace(impl_->layout.Header, impl_->plan.Result(),
                                      {&impl_->library, nullptr, &impl_->plan.MemoryPieces(), nullptr}, onWrite);
  } catch (const update::NoSpaceError& error) {
    result = Failed(EditFailure::NoSpace, error.what(), ENOSPC);
    result.SpaceNeeded = error.Needed;
    result.SpaceAvailable = error.Available;
    return result;
  } catch (const update::ForeignOwnerError& error) {
    return Failed(EditFailure::ForeignOwner, error.what(), error.SystemError());
  } catch (const update::NotDurableError& error) {
    result = Failed(EditFailure::NotDurable, error.what(), error.SystemError());
    result.LibraryReplaced = true;
  } catch (const update::PlanError& error) {
    return Failed(EditFailure::System, error.what());
  } catch (const ArchiveError& error) {
    return FailedWith(error);
  } catch (const std::bad_alloc&) {
    return Failed(EditFailure::OutOfMemory, "There is not enough memory to write the library", ENOMEM);
  }
  // A reopen failure comes after the replacement, so the change is kept and LibraryOpen is set to
  // false.
  try {
    update::OpenReplacedLibrary(impl_->library, path, newFile);
  } catch (const ArchiveError& error) {
    result = Failed(EditFailure::System, std::string("The library was changed but cannot be opened again: ") + error.what(),
                    error.SystemError());
    result.LibraryReplaced = true;
    result.LibraryOpen = false;
  }
  // Saved is filled both on success and on a failure that comes after the library was replaced.
  result.Saved = impl_->saved;
  return result;
}

}  // namespace zelvo::edit
