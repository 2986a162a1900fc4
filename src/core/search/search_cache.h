#pragma once
// Keeps the search's view of the library between searches: the walk (SearchLibrary) and the
// map of the archive's texts, each valid for one generation of the archive and made anew
// once the archive has changed. The walk is built ahead, on a thread of its own, once the
// library opens (BuildAhead).
#include <memory>
#include <mutex>

#include "core/library/archive/archive_mapping.h"
#include "core/library/archive/pak_file.h"
#include "core/search/search_library.h"
#include "core/search/search_library_build.h"

namespace zelvo::search {

class SearchCache {
 public:
  // On the thread that owns the archive: the map the phrase search reads the texts from.
  // Also builds the archive's name index, so that LibraryFor only reads the archive.
  std::shared_ptr<const ArchiveMapping> TextsFor(const TPAKFile& archive);

  // On the thread that owns the archive, as soon as it opens: starts building the walk and
  // the text slots of its present state. The archive must outlive the cache, or close first.
  void BuildAhead(const TPAKFile& archive);

  // May run on another thread, as long as the archive does not change meanwhile. Waits for
  // the build ahead when it is reading this state of the archive.
  std::shared_ptr<const SearchLibrary> LibraryFor(const TPAKFile& archive, bool withTextSlots);

 private:
  std::mutex mutex_;
  std::shared_ptr<SearchLibraryBuild> ahead_;
  std::shared_ptr<SearchLibrary> library_;
  std::shared_ptr<const ArchiveMapping> texts_;
  std::uint64_t textsGeneration_ = 0;
};

}  // namespace zelvo::search
