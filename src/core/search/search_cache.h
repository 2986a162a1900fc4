#pragma once
// Keeps the search's view of the library between searches: the walk (SearchLibrary) and the
// map of the archive's texts, each valid for one generation of the archive and made anew
// once the archive has changed.
#include <memory>
#include <mutex>

#include "core/library/archive/archive_mapping.h"
#include "core/library/archive/pak_file.h"
#include "core/search/search_library.h"

namespace zelvo::search {

class SearchCache {
 public:
  // On the thread that owns the archive: the map the phrase search reads the texts from.
  // Also builds the archive's name index, so that LibraryFor only reads the archive.
  std::shared_ptr<const ArchiveMapping> TextsFor(const TPAKFile& archive);

  // May run on another thread, as long as the archive does not change meanwhile.
  std::shared_ptr<const SearchLibrary> LibraryFor(const TPAKFile& archive, bool withTextSlots);

 private:
  std::mutex mutex_;
  std::shared_ptr<SearchLibrary> library_;
  std::shared_ptr<const ArchiveMapping> texts_;
  std::uint64_t textsGeneration_ = 0;
};

}  // namespace zelvo::search
