/*
 * Keeps two per-generation views of the archive. TextsFor remaps the texts under the mutex when
 * the map is missing, revoked or stale. BuildAhead starts a SearchLibraryBuild, and LibraryFor
 * waits on that build or else builds the SearchLibrary itself under the lock.
 */
#include "core/search/search_cache.h"

#include <utility>

#include "core/library/catalogue/library_layout.h"

namespace zelvo::search {

std::shared_ptr<const ArchiveMapping> SearchCache::TextsFor(const TPAKFile& archive) {
  archive.HasEntry(kVersionEntry);  // the first lookup builds the name index
  const std::lock_guard lock(mutex_);
  if (!texts_ || texts_->Revoked() || textsGeneration_ != archive.Generation()) {
    texts_ = archive.MapForReading();
    textsGeneration_ = archive.Generation();
  }
  return texts_;
}

void SearchCache::BuildAhead(const TPAKFile& archive) {
  {
    const std::lock_guard lock(mutex_);
    if (ahead_ && ahead_->Generation() == archive.Generation()) return;
  }
  auto build = std::make_shared<SearchLibraryBuild>(archive);
  std::shared_ptr<SearchLibraryBuild> earlier;  // let go outside the lock: it waits for its thread
  const std::lock_guard lock(mutex_);
  earlier = std::exchange(ahead_, std::move(build));
  // Drops any library that LibraryFor built itself, so the next call takes the new build's result
  // instead.
  library_.reset();
}

std::shared_ptr<const SearchLibrary> SearchCache::LibraryFor(const TPAKFile& archive, bool withTextSlots) {
  std::shared_ptr<SearchLibraryBuild> ahead;
  {
    const std::lock_guard lock(mutex_);
    ahead = ahead_;
  }
  if (ahead && ahead->Generation() == archive.Generation()) {
    // Wait runs outside the lock so BuildAhead is not blocked. A null result, from a stopped or
    // failed build, falls through to building here.
    if (auto library = ahead->Wait(withTextSlots)) return library;
  }
  const std::lock_guard lock(mutex_);
  if (!library_ || library_->Generation() != archive.Generation()) library_ = std::make_shared<SearchLibrary>(archive);
  if (withTextSlots) library_->ResolveTextSlots(archive);
  return library_;
}

}  // namespace zelvo::search
