#pragma once
// What the main window shows for an artist's albums and for one album: the album order,
// the track list, the album's info entry and its cover.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo {

// Line 2 of Text/<artist>/<album>/info; "-" (no year) when the entry is missing or shorter.
std::string ReadAlbumYear(const TPAKFile& archive, std::string_view artist, std::string_view album);

// An album folder and its year; the year orders the albums.
struct AlbumKey {
  std::string Folder;
  std::string Year = "-";
};

// The artist's album folders (ListArchiveDir, mode "dir") with their years.
std::vector<AlbumKey> ReadAlbumKeys(const TPAKFile& archive, std::string_view artist);

// Album folder names in display order: sorted in the locale's order by year + ":=" + folder,
// or by the folder alone when the year is "-", so albums with a year come first, by year;
// the folder "Неизвестный" last.
std::vector<std::string> OrderAlbumNames(const std::vector<AlbumKey>& keys);

// A line of a track list that only divides it (its first two characters are "--"), such
// as the discs of an album: no track.
bool IsSeparatorLine(std::string_view line);

// The number of lines that are not separator lines.
std::int32_t CountListedTracks(const Lines& lines);

// The text itself when it has at most n characters, else its first n characters and "...".
std::string ShortenText(std::string_view text, size_t n);

// The album's info entry: Artist, Album, Year, Image from lines 0 to 3, Description from the
// later lines, each followed by CR LF. A missing entry or missing lines give the artist and
// album folder names, year "-" and image "not_image". TrackCount is left 0.
InfoAlbumTP ReadAlbumInfo(const TPAKFile& archive, std::string_view artist, std::string_view album);

// The lines of the album's Track list.
struct AlbumTracks {
  Lines Items;
  bool FromList = false;       // the "list" entry's lines as they stand, separators included
  std::int32_t TrackCount = 0;  // separator lines not counted
};

// nullopt when the album folder lists no texts. With a "list" entry its lines, otherwise
// the track names sorted in the locale's order.
std::optional<AlbumTracks> ReadAlbumTracks(const TPAKFile& archive, std::string_view artist,
                                           std::string_view album);

// The cover of an album. SmallEntry empty: show the no-cover picture.
struct CoverView {
  std::string SmallEntry;  // "Images/" + image
  bool CanEnlarge = false;  // "Images/Big/" + image exists: a click opens the large view
};
CoverView DescribeCover(const TPAKFile& archive, std::string_view image);

// Everything the album pane shows. Without texts (Tracks nullopt) the pane stays cleared:
// Info is empty and there is no cover.
struct AlbumView {
  std::optional<AlbumTracks> Tracks;
  InfoAlbumTP Info;
  CoverView Cover;
};
AlbumView ReadAlbumView(const TPAKFile& archive, std::string_view artist, std::string_view album);

}  // namespace zelvo
