#pragma once
// The phrase search answered from the index where it can be: the index names the texts that
// may hold the phrase and only those are tested, with the same matcher, in the same walk
// order, with the same progress as the scan. Phrases shorter than a trigram, an index of
// another key or walk, and a damaged list leave the search to the scan of every text.
#include "core/search/index/phrase_index.h"
#include "core/search/search_run.h"

namespace zelvo::search {

// `index` may be null; when given it must have been built for the archive state that
// `library` and `texts` come from.
SearchOutcome RunSearchWithIndex(const SearchLibrary& library, const ArchiveMapping* texts, const SearchRequest& request,
                                 const std::vector<bool>& hiddenArtists, SearchObserver& observer,
                                 const PhraseIndex* index);

// The candidates the index gives for the request; nullopt when the scan must answer it.
std::optional<std::vector<std::uint32_t>> IndexCandidates(const SearchLibrary& library, const SearchRequest& request,
                                                          const PhraseIndex& index);

}  // namespace zelvo::search
