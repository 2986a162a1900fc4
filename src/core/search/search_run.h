#pragma once
// Runs a title or phrase search over a SearchLibrary: the walk in its order, hidden artists
// skipped, every track tested, the results handed to an observer in walk order together
// with the number of tracks tested so far. The phrase search reads the texts straight from
// a memory map of the archive and tests them on every core.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/library/archive/archive_mapping.h"
#include "core/library/catalogue/collation.h"
#include "core/search/search_library.h"

namespace zelvo::search {

enum class SearchMode { Title, Phrase };

struct SearchRequest {
  SearchMode Mode = SearchMode::Title;
  std::string Query;  // windows-1251: the title query or the phrase
  bool CaseSensitive = false;
  std::string TextKey;  // the phrase search decodes the texts with it
  // Threads that test texts, the calling one included; 0: one per core.
  unsigned Threads = 0;
  // Phrase search: when set, only these candidates (ascending) may hold the phrase, so only
  // they are tested; the others count as tested and not found.
  const std::vector<std::uint32_t>* OnlyCandidates = nullptr;
};

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // Asked at every check point (every few tracks) on the calling thread.
  virtual bool StopRequested() = 0;
  // Candidates found since the last call, in walk order, and the tracks tested so far.
  virtual void Progress(std::span<const std::uint32_t> found, std::int64_t tested) = 0;
};

struct SearchOutcome {
  bool Stopped = false;  // by the observer, or because the library is about to change
  std::int64_t Tested = 0;
  std::int64_t Found = 0;
};

// An artist is hidden when the list holds its name after both are upper-cased for ASCII
// letters only: "abba" hides "ABBA", Cyrillic letters must match in case.
std::vector<bool> HiddenArtistFlags(const SearchLibrary& library, const SortedTextList& hiddenArtists);

// The phrase search needs `texts`, a map of the archive the library was built from, and
// the library's text slots resolved. An empty title query searches nothing.
SearchOutcome RunSearch(const SearchLibrary& library, const ArchiveMapping* texts, const SearchRequest& request,
                        const std::vector<bool>& hiddenArtists, SearchObserver& observer);

}  // namespace zelvo::search
