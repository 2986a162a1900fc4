#pragma once
// Builds the search's view of a library (the walk, then the text slots) on a thread of its
// own as soon as the library opens, so that the first search finds it ready or waits only
// for the part still missing. The reading is guarded (TPAKFile::GuardNameReads): a change
// of the archive meanwhile stops it, and the search then builds its view itself.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "core/library/archive/pak_file.h"
#include "core/search/search_library.h"

namespace zelvo::search {

class SearchLibraryBuild {
 public:
  // On the archive's thread; the archive must outlive the build or revoke its guard first
  // (closing or destroying it does).
  explicit SearchLibraryBuild(const TPAKFile& archive);
  // Waits for the thread, which stops soon once the archive changes.
  ~SearchLibraryBuild();
  SearchLibraryBuild(const SearchLibraryBuild&) = delete;
  SearchLibraryBuild& operator=(const SearchLibraryBuild&) = delete;

  // The generation of the archive the build reads.
  std::uint64_t Generation() const { return generation_; }

  // Waits until the walk (and, when asked, the text slots) is ready; null when the build
  // stopped or failed before.
  std::shared_ptr<const SearchLibrary> Wait(bool withTextSlots) const;

 private:
  void Run(const TPAKFile& archive);

  const std::uint64_t generation_;
  const std::shared_ptr<const ReadLeases> guard_;
  mutable std::mutex mutex_;
  mutable std::condition_variable progressed_;
  std::shared_ptr<SearchLibrary> library_;  // set once the walk is ready
  bool slotsReady_ = false;
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace zelvo::search
