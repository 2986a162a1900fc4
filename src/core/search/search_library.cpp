#include "core/search/search_library.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "core/library/archive/upper_bytes.h"
#include "core/library/catalogue/library_layout.h"

namespace zelvo::search {
namespace {

// Names in order of first appearance, each once (exact comparison); views into the
// archive's names, which outlive the build. Folders are mostly small: a short list is
// searched directly and only a long one gets a hash set.
class FirstSpellings {
 public:
  bool Add(std::string_view name) {
    if (names_.size() < kDirectSearchLimit) {
      for (const std::string_view held : names_)
        if (held == name) return false;
    } else {
      if (seen_.empty()) seen_.insert(names_.begin(), names_.end());
      if (!seen_.insert(name).second) return false;
    }
    names_.push_back(name);
    return true;
  }
  const std::vector<std::string_view>& Names() const { return names_; }

 private:
  static constexpr std::size_t kDirectSearchLimit = 32;
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> seen_;
};

// One album folder (all spellings of it after UpperText): its "file" listing.
using AlbumFolder = FirstSpellings;

// One artist folder (all spellings after UpperText): its album spellings and their folders.
struct ArtistFolder {
  FirstSpellings albumSpellings;
  std::unordered_map<std::string, std::size_t> folderByKey;  // UpperText(album) -> folders index
  std::deque<AlbumFolder> folders;                           // stay in place as they grow

  AlbumFolder& FolderOf(std::string_view album) {
    albumSpellings.Add(album);
    const auto [it, added] = folderByKey.try_emplace(UpperText(album), folders.size());
    if (added) folders.emplace_back();
    return folders[it->second];
  }
  const AlbumFolder& FolderOf(std::string_view album) const { return folders[folderByKey.at(UpperText(album))]; }
};

bool SplitFolder(std::string_view path, std::string_view& first, std::string_view& rest) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return false;
  first = path.substr(0, slash);
  rest = path.substr(slash + 1);
  return true;
}

// The folder tree under "Text/" with the file listings, in one pass over the names.
// Consecutive names mostly share their folders, so the last folders are remembered.
struct TextTree {
  FirstSpellings artistSpellings;
  std::unordered_map<std::string, ArtistFolder> artists;  // by UpperText of the artist

  explicit TextTree(const std::vector<std::string>& names) {
    std::string_view lastArtist;
    std::string_view lastAlbum;
    ArtistFolder* artistFolder = nullptr;
    AlbumFolder* albumFolder = nullptr;
    for (const std::string& name : names) {
      if (!archive_text::StartsWithUpper(name, kTextFolderPrefix)) continue;
      std::string_view artist, inArtist, album, fileName;
      if (!SplitFolder(std::string_view(name).substr(kTextFolderPrefix.size()), artist, inArtist)) continue;
      if (artistFolder == nullptr || artist != lastArtist) {
        artistSpellings.Add(artist);
        artistFolder = &artists[UpperText(artist)];
        lastArtist = artist;
        albumFolder = nullptr;
      }
      if (!SplitFolder(inArtist, album, fileName)) continue;
      if (albumFolder == nullptr || album != lastAlbum) {
        albumFolder = &artistFolder->FolderOf(album);
        lastAlbum = album;
      }
      if (fileName.find('/') != std::string_view::npos || IsFolderDescriptionName(fileName)) continue;
      albumFolder->Add(FileNameShown(fileName));
    }
  }
};

std::uint32_t Narrow(std::size_t value) {
  if (value > UINT32_MAX) throw std::length_error("The library has too many tracks to search");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

SearchLibrary::SearchLibrary(const TPAKFile& archive) : generation_(archive.Generation()) {
  const TextTree tree(archive.Names());
  std::unordered_map<std::string_view, std::uint32_t> albumIndex;
  for (const std::string_view artist : tree.artistSpellings.Names()) {
    artistBegin_.push_back(candidates_.size());
    const auto artistNumber = Narrow(artists_.size());
    artists_.emplace_back(artist);
    const ArtistFolder& folder = tree.artists.at(UpperText(artist));
    for (const std::string_view album : folder.albumSpellings.Names()) {
      const auto [it, added] = albumIndex.try_emplace(album, Narrow(albums_.size()));
      if (added) albums_.emplace_back(album);
      for (const std::string_view track : folder.FolderOf(album).Names()) {
        candidates_.push_back({artistNumber, it->second, Narrow(names_.size()), Narrow(track.size())});
        names_.append(track).push_back('\0');
      }
    }
  }
  artistBegin_.push_back(candidates_.size());
  upperNames_ = UpperText(names_);
}

std::string_view SearchLibrary::TrackName(const Candidate& candidate) const {
  return std::string_view(names_).substr(candidate.nameOffset, candidate.nameLength);
}

void SearchLibrary::ResolveTextSlots(const TPAKFile& archive) {
  if (slotsResolved_) return;
  if (archive.Generation() != generation_) throw ArchiveError(ArchiveError::Kind::Refused, "The library changed while it was being searched");
  slots_.assign(candidates_.size(), TextSlot{});
  std::string entryName;
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const Candidate& candidate = candidates_[i];
    entryName = TrackEntryName(artists_[candidate.artist], albums_[candidate.album], TrackName(candidate));
    if (const std::optional<int> index = archive.IndexOf(entryName)) {
      const EntryRecord record = archive.Record(*index);
      slots_[i] = {record.Offset, record.Length};
    }
  }
  slotsResolved_ = true;
}

}  // namespace zelvo::search
