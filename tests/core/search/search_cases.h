#pragma once
// The searches' edge cases as one table, run against the core matchers, the core walk over
// a real archive and the command line tool. Texts are UTF-8 here; each case's library holds
// one album whose tracks are the case's texts, in order.
#include <string>
#include <vector>

#include "core/search/search_run.h"
#include "support/archive_bytes.h"

namespace zelvo::test {

struct SearchCase {
  const char* name;
  search::SearchMode mode;
  // Title search: the track names. Phrase search: the texts of tracks named t0, t1, ...
  std::vector<std::string> texts;
  std::string query;
  bool caseSensitive;
  std::vector<int> hits;  // indices into texts, in order
};

const std::vector<SearchCase>& SearchCases();

inline constexpr const char* kCaseArtist = "Исполнитель";
inline constexpr const char* kCaseAlbum = "Альбом";

// The track name of text i of a case (UTF-8).
std::string CaseTrackName(const SearchCase& searchCase, int index);

// The case's library: "version", and one scrambled track entry per text.
std::vector<ArchiveEntry> CaseLibrary(const SearchCase& searchCase, const std::string& key);

}  // namespace zelvo::test
