#include "core/library/catalogue/library_tree.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/library_layout.h"
#include "core/text/case_fold.h"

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

// "Text/" in any letter case: the prefix is ASCII, so folding all letters of the code
// page matches exactly what UpperText matches.
bool StartsWithTextFolder(std::string_view name) {
  return name.size() >= kTextFolderPrefix.size() &&
         EqualNoCaseCp1251(name.substr(0, kTextFolderPrefix.size()), kTextFolderPrefix);
}

// Names in order of first appearance, each once (exact comparison). Views point into the
// names the tree is built from. Folders are mostly small, so a short list is searched
// directly and only a long one gets a hash index.
class DistinctNames {
 public:
  bool Add(std::string_view name) {
    if (names_.size() < kDirectSearchLimit) {
      if (std::find(names_.begin(), names_.end(), name) != names_.end()) return false;
      if (names_.empty()) names_.reserve(kDirectSearchLimit / 2);
      names_.push_back(name);
      return true;
    }
    if (index_.empty()) index_.insert(names_.begin(), names_.end());
    if (!index_.insert(name).second) return false;
    names_.push_back(name);
    return true;
  }
  const std::vector<std::string_view>& Names() const { return names_; }
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  static constexpr size_t kDirectSearchLimit = 32;
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> index_;
};

// One artist folder while the names go by. Spellings of an album name that differ only in
// letter case (after UpperText) share one file listing.
struct ArtistListing {
  DistinctNames albumSpellings;
  std::vector<size_t> listingOfSpelling;
  std::unordered_map<std::string, size_t> listingByKey;
  std::deque<DistinctNames> files;  // the listings in mode "file"; a deque keeps them in place

  DistinctNames& FilesOf(std::string_view album) {
    const auto [it, added] = listingByKey.try_emplace(UpperText(album), files.size());
    if (added) files.emplace_back();
    if (albumSpellings.Add(album)) listingOfSpelling.push_back(it->second);
    return files[it->second];
  }
};

// Remembers the last folder looked up: entries of one folder usually lie together.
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
  DistinctNames artistSpellings;
  std::unordered_map<std::string, ArtistListing> listings;  // by UpperText of the artist
  FolderCursor<ArtistListing> artistCursor;
  FolderCursor<DistinctNames> albumCursor;

  for (const std::string& name : names) {
    if (!StartsWithTextFolder(name)) continue;
    std::string_view artist, inArtist, album, fileName;
    if (!SplitFolder(std::string_view(name).substr(kTextFolderPrefix.size()), artist, inArtist)) continue;
    ArtistListing& listing = artistCursor.At(artist, [&](std::string_view a) -> ArtistListing& {
      albumCursor.Reset();
      artistSpellings.Add(a);
      return listings[UpperText(a)];
    });
    if (!SplitFolder(inArtist, album, fileName)) continue;
    DistinctNames& files = albumCursor.At(album, [&](std::string_view b) -> DistinctNames& { return listing.FilesOf(b); });
    if (fileName.find('/') != std::string_view::npos || IsFolderDescriptionName(fileName)) continue;
    files.Add(FileNameShown(fileName));
  }

  artists_.assign(artistSpellings.Names().begin(), artistSpellings.Names().end());
  folders_.reserve(listings.size());
  for (auto& [key, listing] : listings) {
    ArtistFolder& folder = folders_[key];
    const auto& albums = listing.albumSpellings.Names();
    folder.albums.assign(albums.begin(), albums.end());
    for (const size_t index : listing.listingOfSpelling) {
      folder.textCounts.push_back(listing.files[index].Count());
      folder.totalTexts += folder.textCounts.back();
    }
  }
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
  const std::string key = UpperText(album);
  for (size_t i = 0; i < folder->albums.size(); ++i)
    if (UpperText(folder->albums[i]) == key) return folder->textCounts[i];
  return 0;
}

int LibraryTree::TextCount(std::string_view artist) const {
  const ArtistFolder* folder = Find(artist);
  return folder == nullptr ? 0 : folder->totalTexts;
}

}  // namespace zelvo
