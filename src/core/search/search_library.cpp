#include "core/search/search_library.h"

#include <stdexcept>
#include <unordered_map>

#include "core/library/catalogue/library_layout.h"

namespace zelvo::search {
namespace {

std::uint32_t Narrow(std::size_t value) {
  if (value > UINT32_MAX) throw std::length_error("The library has too many tracks to search");
  return static_cast<std::uint32_t>(value);
}

}  // namespace

SearchLibrary::SearchLibrary(const TPAKFile& archive) : generation_(archive.Generation()) {
  std::unordered_map<std::string, std::uint32_t> albumIndex;
  for (std::string& artist : ListArchiveDir(archive, kTextFolder, "dir")) {
    artistBegin_.push_back(candidates_.size());
    const auto artistNumber = Narrow(artists_.size());
    for (const std::string& album : ListArchiveDir(archive, ArtistFolder(artist), "dir")) {
      const auto [it, added] = albumIndex.try_emplace(album, Narrow(albums_.size()));
      if (added) albums_.push_back(album);
      for (const std::string& track : ListArchiveDir(archive, AlbumFolder(artist, album), "file")) {
        candidates_.push_back({artistNumber, it->second, Narrow(names_.size()), Narrow(track.size())});
        names_.append(track).push_back('\0');
      }
    }
    artists_.push_back(std::move(artist));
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
