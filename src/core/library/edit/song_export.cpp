/*
 * Gathers track places (artist, album, track) from the library and writes each one as a song file
 * under folder/artist/album. TracksOf walks one album, one artist or every artist, skipping
 * separator lines of album lists. ExportSongs checks the cancel flag before each track, loads the
 * song, creates its folders and writes a file that must not exist yet. A failure is recorded for
 * that track alone and the loop goes on, reporting progress after every track.
 */
#include "core/library/edit/song_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/io/new_file.h"
#include "core/io/write_all.h"
#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/collation.h"
#include "core/library/catalogue/library_layout.h"
#include "core/text/cp1251.h"

namespace zelvo::edit {
namespace fs = std::filesystem;
namespace {

void AddAlbum(const TPAKFile& library, std::string_view artist, std::string_view album, std::vector<TrackPlace>& out) {
  const std::optional<AlbumTracks> tracks = ReadAlbumTracks(library, artist, album);
  // An album whose track list cannot be read adds nothing and raises no error.
  if (!tracks) return;
  for (const std::string& item : tracks->Items) {
    if (IsSeparatorLine(item)) continue;
    out.push_back({std::string(artist), std::string(album), item});
  }
}

void AddArtist(const TPAKFile& library, std::string_view artist, std::vector<TrackPlace>& out) {
  // Albums are visited in the order OrderAlbumNames gives, not in the order they were read.
  for (const std::string& album : OrderAlbumNames(ReadAlbumKeys(library, artist))) AddAlbum(library, artist, album, out);
}

// Writes a new file; an existing one (or a link) under the name is never touched.
int WriteNewFile(const fs::path& file, std::string_view bytes) {
  const int fd = CreateNewFile(file, O_WRONLY, 0644);
  // The errno of the failed create is the result; nothing was made, so there is nothing to remove.
  if (fd < 0) return errno;
  int error = WriteAllBytes(fd, bytes, ::write);
  // The data is flushed to disk before the file counts as written.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // The file was created by this call, so removing it on any later error leaves no truncated song
  // behind.
  if (error != 0) ::unlink(file.c_str());
  return error;
}

}  // namespace

std::vector<TrackPlace> TracksOf(const TPAKFile& library, std::string_view artist, std::optional<std::string_view> album) {
  std::vector<TrackPlace> tracks;
  // An empty artist means the whole library, and `album` is then ignored.
  if (!artist.empty()) {
    if (album)
      AddAlbum(library, artist, *album, tracks);
    else
      AddArtist(library, artist, tracks);
    return tracks;
  }
  std::vector<std::string> artists = ListArchiveDir(library, kTextFolder, "dir");
  // Artist folders are sorted with SortTexts, so the export order does not depend on the archive's
  // directory order.
  SortTexts(artists);
  for (const std::string& name : artists) AddArtist(library, name, tracks);
  return tracks;
}

ExportResult ExportSongs(const TPAKFile& library, std::string_view textKey, const std::vector<TrackPlace>& tracks,
                         const fs::path& folder, songs::SongFormat format, const ExportCallbacks& callbacks) {
  ExportResult result;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    // Files written before the flag was seen stay on disk; only the remaining tracks are skipped.
    if (callbacks.Cancel && callbacks.Cancel->load()) {
      result.Cancelled = true;
      break;
    }
    const TrackPlace& place = tracks[i];
    const std::optional<songs::Song> song = LoadSong(library, textKey, place);
    if (!song) {
      // ENOENT is reported so that callers can treat this like any other system error.
      result.Failed.push_back({place, "no such text in the library", ENOENT});
    } else {
      // The parts are entry-name parts: no "/", no "." or ".." (the library's name rules).
      const fs::path target = folder / Cp1251ToUtf8(place.Artist) / Cp1251ToUtf8(place.Album) /
                              (Cp1251ToUtf8(place.Track) + std::string(songs::ExtensionOf(format)));
      std::error_code made;
      // The error_code overload reports failure instead of throwing, and its value becomes the
      // track's system error.
      fs::create_directories(target.parent_path(), made);
      const int error = made ? made.value() : WriteNewFile(target, songs::WriteSongFile(*song, format));
      if (error == 0)
        ++result.Written;
      else
        result.Failed.push_back({place, "cannot write \"" + target.string() + "\": " + std::strerror(error), error});
    }
    // Failed tracks count as done too, so `done` reaches `total` unless the export was cancelled.
    if (callbacks.OnProgress) callbacks.OnProgress(i + 1, tracks.size());
  }
  return result;
}

}  // namespace zelvo::edit
