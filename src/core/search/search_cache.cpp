#include "core/search/search_cache.h"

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

std::shared_ptr<const SearchLibrary> SearchCache::LibraryFor(const TPAKFile& archive, bool withTextSlots) {
  const std::lock_guard lock(mutex_);
  if (!library_ || library_->Generation() != archive.Generation()) library_ = std::make_shared<SearchLibrary>(archive);
  if (withTextSlots) library_->ResolveTextSlots(archive);
  return library_;
}

}  // namespace zelvo::search
