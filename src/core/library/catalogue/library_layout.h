#pragma once
// Names of the library's entries. Texts are windows-1251; the artist, album and track
// parts are the folder and file names as the lists show them.
#include <string>
#include <string_view>

namespace zelvo {

inline constexpr std::string_view kTextFolder = "Text";
inline constexpr std::string_view kTextFolderPrefix = "Text/";
inline constexpr std::string_view kTrackSuffix = ".zelvo";
inline constexpr std::string_view kVersionEntry = "version";
inline constexpr std::string_view kScoreEntry = "score";
inline constexpr std::string_view kInfoName = "info";
inline constexpr std::string_view kListName = "list";
inline constexpr std::string_view kImagesPrefix = "Images/";
inline constexpr std::string_view kBigImagesPrefix = "Images/Big/";
inline constexpr std::string_view kNoImage = "not_image";
inline constexpr std::string_view kNoYear = "-";

// "Text/" + artist.
std::string ArtistFolder(std::string_view artist);
// "Text/" + artist + "/" + album.
std::string AlbumFolder(std::string_view artist, std::string_view album);
// "Text/" + artist + "/" + album + "/" + track + ".zelvo".
std::string TrackEntryName(std::string_view artist, std::string_view album, std::string_view track);

// How a file directly in an album folder is listed: without a final ".zelvo".
std::string_view FileNameShown(std::string_view fileName);
// The folder's own "list" and "info" entries, which are not tracks ("list.zelvo" is a track).
bool IsFolderDescriptionName(std::string_view fileName);

}  // namespace zelvo
