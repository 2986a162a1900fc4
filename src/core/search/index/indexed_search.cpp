/*
 * Decides for each request whether the phrase index can narrow the walk, then runs the ordinary
 * search either unchanged or restricted to the index's candidates.
 */
#include "core/search/index/indexed_search.h"

#include "core/search/index/index_builder.h"
#include "core/search/search_text.h"

namespace zelvo::search {

std::optional<std::vector<std::uint32_t>> IndexCandidates(const SearchLibrary& library, const SearchRequest& request,
                                                          const PhraseIndex& index) {
  if (request.Mode != SearchMode::Phrase) return std::nullopt;
  const index_format::Header& header = index.GetHeader();
  // An index whose text count or key digest differs from this library and request gives nullopt,
  // so the scan answers.
  if (header.textCount != library.Candidates().size() || header.keyDigest != KeyDigest(request.TextKey)) return std::nullopt;
  // Case-free even for a case-sensitive search: a text holding the phrase with its case
  // holds it without.
  return index.Candidates(LettersForm(request.Query, false));
}

SearchOutcome RunSearchWithIndex(const SearchLibrary& library, const ArchiveMapping* texts, const SearchRequest& request,
                                 const std::vector<bool>& hiddenArtists, SearchObserver& observer,
                                 const PhraseIndex* index) {
  std::optional<std::vector<std::uint32_t>> candidates;
  if (index != nullptr) candidates = IndexCandidates(library, request, *index);
  if (!candidates) return RunSearch(library, texts, request, hiddenArtists, observer);
  SearchRequest narrowed = request;
  // The copy points at the local candidate list, which outlives the RunSearch call that reads it.
  narrowed.OnlyCandidates = &*candidates;
  return RunSearch(library, texts, narrowed, hiddenArtists, observer);
}

}  // namespace zelvo::search
