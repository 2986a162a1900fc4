#pragma once
// The candidates of a search: every track of the library in the order the search walks
// them, built once per state of the archive. The walk is the one of the folder listings:
// the artists are the "dir" listing of "Text", the albums of an artist the "dir" listing of
// "Text/" + artist, the tracks of an album the "file" listing of its folder; each name in
// its first spelling, in order of first appearance. Folders match after UpperText, so the
// artist folders "Abba" and "ABBA" are two artists that both walk the albums of both.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/large_array.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/read_leases.h"

namespace zelvo::search {

// The archive changed while a guarded reading of it was under way.
class LibraryChanged : public ArchiveError {
 public:
  LibraryChanged() : ArchiveError(Kind::Refused, "The library changed while it was being read for the search") {}
};

struct Candidate {
  std::uint32_t artist = 0;      // index into Artists()
  std::uint32_t album = 0;       // index into Albums()
  std::uint32_t nameOffset = 0;  // the track name in the name pools
  std::uint32_t nameLength = 0;
};

// Where a track's text lies in the archive file; length -1 when the folder lists the name
// but the archive has no entry track + ".zelvo" for it.
struct TextSlot {
  std::int64_t offset = 0;
  std::int64_t length = -1;
};

class SearchLibrary {
 public:
  // Reads the archive's names; the archive must not change meanwhile. With `guard` (see
  // TPAKFile::GuardNameReads) the reading may run on another thread than the archive's: it
  // holds a lease of the guard for each piece it reads, and throws LibraryChanged once the
  // guard is revoked.
  explicit SearchLibrary(const TPAKFile& archive, const ReadLeases* guard = nullptr);

  const std::vector<std::string>& Artists() const { return artists_; }
  const std::vector<std::string>& Albums() const { return albums_; }
  // The arrays that grow with the library are mapped in large blocks (see large_array.h):
  // filling them would otherwise cost more in page faults than in the walk itself.
  template <typename T>
  using LargeVector = archive_index::LargeVector<T>;

  const LargeVector<Candidate>& Candidates() const { return candidates_; }
  // Candidates [ArtistBegin(a), ArtistBegin(a + 1)) belong to artist a.
  std::size_t ArtistBegin(std::size_t artist) const { return artistBegin_[artist]; }

  std::string_view TrackName(const Candidate& candidate) const;
  // All track names, each followed by a zero byte, and the same upper-cased (UpperText):
  // one search over a pool tests every name of a range at once.
  std::string_view NamePool(bool caseSensitive) const { return caseSensitive ? names_ : upperNames_; }

  // Finds the text entry of every candidate by name, as ReadScrambledEntry finds it, in the
  // archive the library was built from (unchanged since).
  void ResolveTextSlots(const TPAKFile& archive, const ReadLeases* guard = nullptr);
  bool HasTextSlots() const { return slotsResolved_; }
  // One per candidate once resolved.
  const LargeVector<TextSlot>& TextSlots() const { return slots_; }

  std::uint64_t Generation() const { return generation_; }

 private:
  std::uint64_t generation_ = 0;
  std::vector<std::string> artists_;
  std::vector<std::string> albums_;
  std::vector<std::size_t> artistBegin_;
  LargeVector<Candidate> candidates_;
  archive_index::LargeString names_;
  archive_index::LargeString upperNames_;
  bool slotsResolved_ = false;
  LargeVector<TextSlot> slots_;
};

}  // namespace zelvo::search
