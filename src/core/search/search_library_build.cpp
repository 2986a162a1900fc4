#include "core/search/search_library_build.h"

#include "core/library/catalogue/library_layout.h"

namespace zelvo::search {

SearchLibraryBuild::SearchLibraryBuild(const TPAKFile& archive)
    : generation_(archive.Generation()), guard_(archive.GuardNameReads()) {
  archive.HasEntry(kVersionEntry);  // the first lookup builds the name index: the build only reads
  thread_ = std::thread([this, &archive] { Run(archive); });
}

SearchLibraryBuild::~SearchLibraryBuild() { thread_.join(); }

void SearchLibraryBuild::Run(const TPAKFile& archive) {
  try {
    auto library = std::make_shared<SearchLibrary>(archive, guard_.get());
    {
      const std::lock_guard lock(mutex_);
      library_ = library;
    }
    progressed_.notify_all();
    library->ResolveTextSlots(archive, guard_.get());
    const std::lock_guard lock(mutex_);
    slotsReady_ = true;
  } catch (const std::exception&) {
    // A changed archive or a failed reading: the search builds its view itself and meets
    // the failure there, where it can be told.
  }
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  progressed_.notify_all();
}

std::shared_ptr<const SearchLibrary> SearchLibraryBuild::Wait(bool withTextSlots) const {
  std::unique_lock lock(mutex_);
  progressed_.wait(lock, [&] { return ended_ || (withTextSlots ? slotsReady_ : library_ != nullptr); });
  if (withTextSlots && !slotsReady_) return nullptr;
  return library_;
}

}  // namespace zelvo::search
