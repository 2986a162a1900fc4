/*
 * Reads what the album pane shows from the archive: the album's info entry, the order of an
 * artist's album folders, the track list and the cover entries. ReadAlbumView drives the rest. It
 * lists the tracks first and returns an empty view when there are none. Otherwise it reads the
 * info entry, copies the track count into it and looks up the cover named by the info's image
 * line. Album order is kept apart from display: each folder gets a sort text built from its year,
 * and the sorted positions are mapped back to the folders.
 */
#include "core/library/catalogue/album_view.h"

#include "core/library/catalogue/collation.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"

namespace zelvo {
namespace {

// "Неизвестный" in windows-1251: the folder of albums of unknown origin, always last.
constexpr std::string_view kUnknownAlbum = "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9";
constexpr std::string_view kYearSeparator = ":=";

// A missing info entry gives an empty Lines, so every field of the caller falls back through
// LineOr.
Lines ReadAlbumInfoLines(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  std::string name = AlbumFolder(artist, album);
  name += '/';
  name += kInfoName;
  return ReadPlainEntry(archive, name).value_or(Lines{});
}

// Only an index past the end uses the fallback: a two-line info entry gives the fallback for the
// year at index 2.
std::string LineOr(const Lines& lines, size_t index, std::string_view fallback) {
  return index < lines.size() ? lines[index] : std::string(fallback);
}

}  // namespace

std::string ReadAlbumYear(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  return LineOr(ReadAlbumInfoLines(archive, artist, album), 2, kNoYear);
}

// Each album folder has its own info entry read, one per folder, to get its year.
std::vector<AlbumKey> ReadAlbumKeys(const TPAKFile& archive, std::string_view artist) {
  std::vector<AlbumKey> keys;
  for (auto& folder : ListArchiveDir(archive, ArtistFolder(artist), "dir")) {
    std::string year = ReadAlbumYear(archive, artist, folder);
    keys.push_back({std::move(folder), std::move(year)});
  }
  return keys;
}

// The sort text is built from the parts, so a folder name that itself holds ":=" is shown
// and found whole.
std::vector<std::string> OrderAlbumNames(const std::vector<AlbumKey>& keys) {
  // sortTexts and sorted grow together, so a position in one names the same album in the other.
  std::vector<std::string> sortTexts;
  std::vector<const AlbumKey*> sorted;
  bool unknownSeen = false;
  for (const auto& key : keys) {
    // The unknown-album folder never takes part in sorting; however many times it is listed, it is
    // appended once after the sorted folders.
    if (key.Folder == kUnknownAlbum) {
      unknownSeen = true;
      continue;
    }
    // Year "1999" and folder "Abc" give "1999:=Abc"; year "-" gives just "Abc".
    sortTexts.push_back(key.Year == kNoYear ? key.Folder : key.Year + std::string(kYearSeparator) + key.Folder);
    sorted.push_back(&key);
  }
  std::vector<std::string> folders;
  // Each position from SortOrder is used to index sorted, which parallels sortTexts.
  for (const size_t index : SortOrder(sortTexts)) folders.push_back(sorted[index]->Folder);
  if (unknownSeen) folders.emplace_back(kUnknownAlbum);
  return folders;
}

// "--" and "-- Disc 2" divide the list; a single "-" is a track.
bool IsSeparatorLine(std::string_view line) { return line.starts_with("--"); }

std::int32_t CountListedTracks(const Lines& lines) {
  std::int32_t count = 0;
  for (const auto& line : lines)
    if (!IsSeparatorLine(line)) ++count;
  return count;
}

// Sizes are in bytes: "abcdef" with n 3 gives "abc...", n + 3 bytes long.
std::string ShortenText(std::string_view text, size_t n) {
  if (text.size() <= n) return std::string(text);
  std::string shortened(text.substr(0, n));
  shortened += "...";
  return shortened;
}

InfoAlbumTP ReadAlbumInfo(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  const Lines lines = ReadAlbumInfoLines(archive, artist, album);
  InfoAlbumTP info;
  info.Artist = LineOr(lines, 0, artist);
  info.Album = LineOr(lines, 1, album);
  info.Year = LineOr(lines, 2, kNoYear);
  info.Image = LineOr(lines, 3, kNoImage);
  // Every description line, the last one included, ends with CR LF.
  for (size_t i = 4; i < lines.size(); ++i) {
    info.Description += lines[i];
    info.Description += "\r\n";
  }
  return info;
}

std::optional<AlbumTracks> ReadAlbumTracks(const TPAKFile& archive, std::string_view artist,
                                           std::string_view album) {
  const std::string folder = AlbumFolder(artist, album);
  Lines names = ListArchiveDir(archive, folder, "file");
  // A folder with no files gives nullopt before any list entry is looked for.
  if (names.empty()) return std::nullopt;
  AlbumTracks tracks;
  // The list entry's lines are kept in order, and separators are left out only of the count.
  if (auto listed = ReadPlainEntry(archive, folder + "/" + std::string(kListName))) {
    tracks.Items = std::move(*listed);
    tracks.FromList = true;
    tracks.TrackCount = CountListedTracks(tracks.Items);
  } else {
    SortTexts(names);
    tracks.Items = std::move(names);
    tracks.TrackCount = static_cast<std::int32_t>(tracks.Items.size());
  }
  return tracks;
}

// An image of kNoImage, or one whose small entry is absent, leaves SmallEntry empty; the large
// entry is checked only once the small one exists.
CoverView DescribeCover(const TPAKFile& archive, std::string_view image) {
  CoverView cover;
  if (image == kNoImage) return cover;
  const std::string small = std::string(kImagesPrefix) + std::string(image);
  if (!archive.HasEntry(small)) return cover;
  cover.SmallEntry = small;
  cover.CanEnlarge = archive.HasEntry(std::string(kBigImagesPrefix) + std::string(image));
  return cover;
}

AlbumView ReadAlbumView(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  AlbumView view;
  view.Tracks = ReadAlbumTracks(archive, artist, album);
  // Returning here leaves Info and Cover default, which clears the pane.
  if (!view.Tracks) return view;
  view.Info = ReadAlbumInfo(archive, artist, album);
  // ReadAlbumInfo leaves TrackCount 0, so it is filled in from the track list.
  view.Info.TrackCount = view.Tracks->TrackCount;
  view.Cover = DescribeCover(archive, view.Info.Image);
  return view;
}

}  // namespace zelvo
