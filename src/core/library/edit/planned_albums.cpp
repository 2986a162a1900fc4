/*
 * Builds an index of a library's albums from its entry names, keyed by the case-folded
 * "artist/album" pair. Only names of the form prefix, artist, album, file (exactly two slashes
 * after the prefix) count, and the file part marks the album's info, its list or one of its
 * tracks. FindOrMake adds albums later on and reuses the first spelling seen for each artist
 * folder, so new albums land in the folder that already exists. order_ keeps keys in order of
 * first appearance, and All returns the albums in that order.
 */
#include "core/library/edit/planned_albums.h"

#include "core/library/catalogue/library_layout.h"
#include "core/text/case_fold.h"

namespace zelvo::edit {

std::string PlannedAlbum::Prefix() const { return zelvo::AlbumFolder(ArtistFolder, AlbumFolder) + "/"; }

PlannedAlbums::PlannedAlbums(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The prefix is compared without regard to letter case; a name shorter than the prefix gives a
    // shorter substring, which fails the comparison.
    if (!EqualNoCaseCp1251(std::string_view(name).substr(0, kTextFolderPrefix.size()), kTextFolderPrefix)) continue;
    const std::string_view rest = std::string_view(name).substr(kTextFolderPrefix.size());
    const std::size_t first = rest.find('/');
    if (first == std::string_view::npos) continue;
    const std::size_t second = rest.find('/', first + 1);
    // Example: "<prefix>A/B/song" is taken, while "<prefix>A/song" and "<prefix>A/B/C/song" are
    // skipped.
    if (second == std::string_view::npos || rest.find('/', second + 1) != std::string_view::npos) continue;
    bool made = false;
    // Whether the album was new does not matter here; every qualifying entry creates or updates
    // its album.
    PlannedAlbum& album = FindOrMake(rest.substr(0, first), rest.substr(first + 1, second - first - 1), made);
    const std::string_view file = rest.substr(second + 1);
    // The info and list names are compared exactly, unlike the prefix; any other file becomes a
    // folded track name.
    if (file == kInfoName)
      album.HasInfo = true;
    else if (file == kListName)
      album.HasList = true;
    else
      album.Tracks.insert(FoldCaseCp1251(FileNameShown(file)));
  }
}

std::string PlannedAlbums::Key(std::string_view artistFolder, std::string_view albumFolder) {
  // The whole joined string is folded, so "ABBA/Gold" and "abba/GOLD" give one key.
  return FoldCaseCp1251(std::string(artistFolder) + "/" + std::string(albumFolder));
}

PlannedAlbum* PlannedAlbums::Find(std::string_view artistFolder, std::string_view albumFolder) {
  const auto found = albums_.find(Key(artistFolder, albumFolder));
  return found == albums_.end() ? nullptr : &found->second;
}

PlannedAlbum& PlannedAlbums::FindOrMake(std::string_view artistFolder, std::string_view albumFolder, bool& made) {
  const std::string key = Key(artistFolder, albumFolder);
  const auto found = albums_.find(key);
  made = found == albums_.end();
  if (!made) return found->second;
  // emplace keeps an existing entry, so the first spelling wins: after "Beatles", a new album
  // under "BEATLES" is still filed under "Beatles".
  const auto [spelling, added] = artistSpelling_.emplace(FoldCaseCp1251(artistFolder), std::string(artistFolder));
  PlannedAlbum& album = albums_[key];
  album.ArtistFolder = spelling->second;
  album.AlbumFolder = std::string(albumFolder);
  // Only new albums reach this point, so each key enters order_ once.
  order_.push_back(key);
  return album;
}

std::vector<PlannedAlbum*> PlannedAlbums::All() {
  std::vector<PlannedAlbum*> all;
  // Values in an unordered_map keep their addresses when it grows, so these pointers stay valid
  // while more albums are made.
  for (const std::string& key : order_) all.push_back(&albums_.at(key));
  return all;
}

}  // namespace zelvo::edit
