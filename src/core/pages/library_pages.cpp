/*
 * Reads a track's, an artist's or the library's entries from the archive in AppState and passes
 * them to the matching page builder with the current font settings. Each Make* function returns
 * nullopt when its entry is missing. The artist page also extracts the artist's picture to a fixed
 * file in the temporary folder. RemoveArtistPicture deletes that file and belongs after the view
 * has loaded the page.
 */
#include "core/pages/library_pages.h"

#include <system_error>

#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/library/catalogue/track_text.h"
#include "core/pages/artist_page.h"
#include "core/pages/library_page.h"
#include "core/pages/track_page.h"

namespace zelvo {
namespace {

std::string ArtistEntry(std::string_view artist, std::string_view name) {
  return ArtistFolder(artist) + "/" + std::string(name);
}

}  // namespace

std::optional<Lines> ReadTrackLines(const TPAKFile& archive, std::string_view artist, std::string_view album,
                                    std::string_view track, std::string_view textKey) {
  auto lines = ReadScrambledEntry(archive, TrackEntryName(artist, album, track), textKey);
  if (!lines) return std::nullopt;
  // The last line is dropped here, so the view and the saved forms built from ReadTrackLines start
  // from the same lines.
  return DropByProductLine(std::move(*lines));
}

std::optional<Lines> ReadArtistInfo(const TPAKFile& archive, std::string_view artist) {
  return ReadPlainEntry(archive, ArtistEntry(artist, kInfoName));
}

std::filesystem::path ArtistPictureFile(std::string_view tempPath) {
  return std::filesystem::path(std::string(tempPath) + "zelvo_img.jpg");
}

bool ExtractArtistPicture(const TPAKFile& archive, std::string_view artist, std::string_view tempPath) {
  const std::string entry = ArtistEntry(artist, "zelvo_img");
  if (!archive.HasEntry(entry)) return false;
  std::error_code ignored;
  // Errors are ignored here: if the folder cannot be made, the extraction below fails and false is
  // returned instead.
  std::filesystem::create_directories(std::filesystem::path(std::string(tempPath)), ignored);
  try {
    return archive.ExtractEntry(entry, ArtistPictureFile(tempPath));
  } catch (const std::exception&) {
    return false;  // a picture that cannot be written leaves its reference without a file
  }
}

void RemoveArtistPicture(std::string_view tempPath) {
  std::error_code ignored;
  std::filesystem::remove(ArtistPictureFile(tempPath), ignored);
}

std::optional<std::string> MakeTrackPage(const AppState& state, std::string_view artist, std::string_view album,
                                         std::string_view trackItem) {
  const auto lines = ReadTrackLines(state.PakFile, artist, album, trackItem, state.TextKey);
  if (!lines) return std::nullopt;
  // The title uses AlbumInfo.Artist, while the `artist` argument only locates the entry.
  return BuildTrackPage(ParseTrackText(*lines), state.AlbumInfo.Artist, trackItem, state.FontInfo, state.WebSite);
}

std::optional<std::string> MakeArtistPage(const AppState& state, std::string_view artist) {
  const auto info = ReadArtistInfo(state.PakFile, artist);
  if (!info) return std::nullopt;
  // The result is not checked: the page is built either way, its picture reference then pointing
  // to no file.
  ExtractArtistPicture(state.PakFile, artist, state.ProgramInfo.TempPath);
  return BuildArtistPage(*info, state.FontInfo, state.ProgramInfo.TempPath);
}

std::optional<std::string> MakeLibraryPage(const AppState& state) {
  if (!state.LibraryOpen) return std::nullopt;
  const auto info = ReadPlainEntry(state.PakFile, std::string(kTextFolderPrefix) + std::string(kInfoName));
  if (!info) return std::nullopt;
  return BuildLibraryPage(*info, state.FontInfo);
}

}  // namespace zelvo
