#include "core/library/catalogue/library_tree.h"

#include <unordered_set>

#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/library_layout.h"

namespace zelvo {
namespace {

// Splits "first/rest" at the first "/"; false when there is none.
bool SplitFolder(std::string_view path, std::string_view& first, std::string_view& rest) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return false;
  first = path.substr(0, slash);
  rest = path.substr(slash + 1);
  return true;
}

bool StartsWithTextFolder(std::string_view name) {
  return name.size() >= kTextFolderPrefix.size() &&
         UpperText(name.substr(0, kTextFolderPrefix.size())) == UpperText(kTextFolderPrefix);
}

// The state of one folder listing in mode "file" while the names go by: the names listed
// so far, each once ("x" and "x.zelvo" are one track). Views point into the names the tree
// is built from.
struct FileListing {
  std::unordered_set<std::string_view> listed;

  void Offer(std::string_view fileName) {
    if (!IsFolderDescriptionName(fileName)) listed.insert(FileNameShown(fileName));
  }
  int Count() const { return static_cast<int>(listed.size()); }
};

// Remembers the last folder looked up: entries of one folder usually lie together, so
// most names need no hashing of an upper-cased key.
template <typename Node>
class FolderCursor {
 public:
  template <typename Lookup>
  Node& At(std::string_view name, Lookup lookup) {
    if (node_ == nullptr || name != name_) {
      node_ = &lookup(name);
      name_ = name;
    }
    return *node_;
  }
  void Reset() { node_ = nullptr; }

 private:
  std::string_view name_;
  Node* node_ = nullptr;
};

}  // namespace

LibraryTree::LibraryTree(const std::vector<std::string>& names) {
  struct ArtistListing {
    ArtistFolder* folder = nullptr;
    std::unordered_set<std::string_view> albumSpellings;
    std::unordered_map<std::string, FileListing> albums;  // by UpperText of the album
  };
  std::unordered_set<std::string_view> artistSpellings;
  std::unordered_map<std::string, ArtistListing> listings;  // by UpperText of the artist
  FolderCursor<ArtistListing> artistCursor;
  FolderCursor<FileListing> albumCursor;

  for (const std::string& name : names) {
    if (!StartsWithTextFolder(name)) continue;
    std::string_view artist, inArtist, album, fileName;
    if (!SplitFolder(std::string_view(name).substr(kTextFolderPrefix.size()), artist, inArtist)) continue;
    if (artistSpellings.insert(artist).second) artists_.emplace_back(artist);
    ArtistListing& listing = artistCursor.At(artist, [&](std::string_view a) -> ArtistListing& {
      albumCursor.Reset();
      const std::string key = UpperText(a);
      ArtistListing& found = listings[key];
      if (found.folder == nullptr) found.folder = &folders_[key];
      return found;
    });
    if (!SplitFolder(inArtist, album, fileName)) continue;
    if (listing.albumSpellings.insert(album).second) listing.folder->albums.emplace_back(album);
    FileListing& files =
        albumCursor.At(album, [&](std::string_view b) -> FileListing& { return listing.albums[UpperText(b)]; });
    if (fileName.find('/') == std::string_view::npos) files.Offer(fileName);
  }

  for (auto& [artistKey, listing] : listings)
    for (auto& [albumKey, files] : listing.albums) listing.folder->textCounts[albumKey] = files.Count();
}

const LibraryTree::ArtistFolder* LibraryTree::Find(std::string_view artist) const {
  const auto it = folders_.find(UpperText(artist));
  return it == folders_.end() ? nullptr : &it->second;
}

const std::vector<std::string>& LibraryTree::AlbumsOf(std::string_view artist) const {
  static const std::vector<std::string> kNone;
  const ArtistFolder* folder = Find(artist);
  return folder == nullptr ? kNone : folder->albums;
}

int LibraryTree::TextCount(std::string_view artist, std::string_view album) const {
  const ArtistFolder* folder = Find(artist);
  if (folder == nullptr) return 0;
  const auto it = folder->textCounts.find(UpperText(album));
  return it == folder->textCounts.end() ? 0 : it->second;
}

int LibraryTree::TextCount(std::string_view artist) const {
  int total = 0;
  for (const auto& album : AlbumsOf(artist)) total += TextCount(artist, album);
  return total;
}

}  // namespace zelvo
