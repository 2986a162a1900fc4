/*
 * Builds archive entry names for artist folders, album folders and tracks by joining the parts
 * with "Text/", "/" and the track suffix. It also defers to the archive listing rules for how a
 * file name is shown and whether it is a folder description.
 */
#include "core/library/catalogue/library_layout.h"

#include "core/library/archive/listing_rules.h"

namespace zelvo {

std::string ArtistFolder(std::string_view artist) {
  std::string folder(kTextFolderPrefix);
  folder += artist;
  return folder;
}

std::string AlbumFolder(std::string_view artist, std::string_view album) {
  std::string folder = ArtistFolder(artist);
  folder += '/';
  folder += album;
  return folder;
}

std::string TrackEntryName(std::string_view artist, std::string_view album, std::string_view track) {
  std::string name = AlbumFolder(artist, album);
  name += '/';
  name += track;
  name += kTrackSuffix;
  return name;
}

// For example, "Song.zelvo" is listed as "Song".
std::string_view FileNameShown(std::string_view fileName) { return archive_listing::ListedName(fileName); }

bool IsFolderDescriptionName(std::string_view fileName) { return !archive_listing::IsListedFile(fileName); }

}  // namespace zelvo
