/*
 * Builds the search walk from the archive's folder listings, one artist per piece. Each track name
 * goes, followed by a zero byte, into one pool, with a Candidate recording its artist, album,
 * offset and length. With a guard, each piece runs under a GuardedPiece lease. ResolveTextSlots
 * later looks up each track's text entry in pieces of 4096 names on the same generation.
 */
#include "core/search/search_library.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "core/library/catalogue/library_layout.h"

namespace zelvo::search {
namespace {

std::uint32_t Narrow(std::size_t value) {
  // Offsets, lengths and album numbers are 32-bit fields, so a larger value throws instead of
  // wrapping.
  if (value > UINT32_MAX) throw std::length_error("The library has too many tracks to search");
  return static_cast<std::uint32_t>(value);
}

// A lease of the guard for one piece of reading, when the reading is guarded.
class GuardedPiece {
 public:
  explicit GuardedPiece(const ReadLeases* guard) {
    if (guard == nullptr) return;
    lease_.emplace(*guard);
    // A lease that tests false means the guard was revoked, so the reading stops here.
    if (!*lease_) throw LibraryChanged();
  }

 private:
  std::optional<ReadLeases::Lease> lease_;
};

// UpperText in place, as arithmetic rather than a table, so that the compiler does it many
// bytes at a time over the whole pool.
void UpperInPlace(archive_index::LargeString& text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // For 'b' (0x62), the unsigned difference is 1, so it becomes 0x42, 'B'. For '[' the
    // difference wraps to a large value, so '[' stays.
    const bool lower = static_cast<unsigned char>(byte - 'a') < 26 || byte >= 0xE0;
    c = static_cast<char>(byte - (lower ? 0x20 : 0));
  }
}

constexpr std::size_t kTypicalNameRoom = 32;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

SearchLibrary::SearchLibrary(const TPAKFile& archive, const ReadLeases* guard) {
  {
    const GuardedPiece piece(guard);
    generation_ = archive.Generation();
    VisitArchiveDir(archive, kTextFolder, "dir", [this](std::string_view artist) { artists_.emplace_back(artist); });
    // Room for every entry as a track and names of a typical length: the blocks are mapped,
    // so room never used costs no memory.
    const auto entries = static_cast<std::size_t>(archive.EntryCount());
    candidates_.reserve(entries);
    names_.reserve(entries * kTypicalNameRoom);
  }
  artistBegin_.reserve(artists_.size() + 1);
  // Album numbers are shared across artists: the same album name under two artists gets one number
  // and one entry in albums_. The transparent hash lets find take a string_view without making a
  // string.
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> albumIndex;
  for (std::size_t artistNumber = 0; artistNumber < artists_.size(); ++artistNumber) {
    const GuardedPiece piece(guard);
    artistBegin_.push_back(candidates_.size());
    const std::string& artist = artists_[artistNumber];
    VisitArchiveDir(archive, ArtistFolder(artist), "dir", [&](std::string_view album) {
      auto it = albumIndex.find(album);
      if (it == albumIndex.end()) {
        it = albumIndex.emplace(std::string(album), Narrow(albums_.size())).first;
        albums_.emplace_back(album);
      }
      const std::uint32_t albumNumber = it->second;
      VisitArchiveDir(archive, AlbumFolder(artist, album), "file", [&](std::string_view track) {
        candidates_.push_back({static_cast<std::uint32_t>(artistNumber), albumNumber, Narrow(names_.size()),
                               Narrow(track.size())});
        // Tracks "Intro" then "Outro" get offsets 0 and 6, each with length 5, and zero bytes at 5
        // and 11.
        names_.append(track).push_back('\0');
      });
    });
  }
  artistBegin_.push_back(candidates_.size());
  // Candidates hold artist numbers as 32-bit values, so too many artists throws here before the
  // library is finished.
  Narrow(artists_.size());
  upperNames_.reserve(names_.size());
  // Upper-casing keeps every byte in place, so each candidate's offset and length index both
  // pools.
  upperNames_ = names_;
  UpperInPlace(upperNames_);
}

std::string_view SearchLibrary::TrackName(const Candidate& candidate) const {
  return std::string_view(names_).substr(candidate.nameOffset, candidate.nameLength);
}

void SearchLibrary::ResolveTextSlots(const TPAKFile& archive, const ReadLeases* guard) {
  if (slotsResolved_) return;
  constexpr std::size_t kPiece = 4096;  // names found under one lease
  {
    const GuardedPiece piece(guard);
    if (archive.Generation() != generation_) throw LibraryChanged();
  }
  // Slots default to length -1, which a track without an entry keeps. They are filled in a local
  // and moved in only at the end, so a LibraryChanged thrown midway leaves the library unresolved.
  LargeVector<TextSlot> slots(candidates_.size());
  std::string entryName;
  for (std::size_t begin = 0; begin < candidates_.size(); begin += kPiece) {
    const GuardedPiece piece(guard);
    for (std::size_t i = begin; i < std::min(candidates_.size(), begin + kPiece); ++i) {
      const Candidate& candidate = candidates_[i];
      entryName = TrackEntryName(artists_[candidate.artist], albums_[candidate.album], TrackName(candidate));
      if (const std::optional<int> index = archive.IndexOf(entryName)) {
        const EntryRecord record = archive.Record(*index);
        slots[i] = {record.Offset, record.Length};
      }
    }
  }
  slots_ = std::move(slots);
  slotsResolved_ = true;
}

}  // namespace zelvo::search
