#pragma once
// Runs one search on a thread of its own, so that the window keeps painting and answering:
// the walk and the tests run there, the results wait in an inbox that the window empties
// on its timer. Stopping sets a flag that the search looks at every few tracks.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app_state.h"
#include "core/search/search_cache.h"
#include "core/search/search_run.h"

namespace zelvo {

class SearchWorker {
 public:
  // What has come in since the last Take.
  struct News {
    // The library searched, once the search has it; `found` are numbers of its candidates.
    std::shared_ptr<const search::SearchLibrary> library;
    std::vector<std::uint32_t> found;  // in walk order
    std::int64_t tested = 0;           // tracks tested so far
    bool finished = false;             // the search has ended (completed, stopped or failed)
    std::string error;                 // why it failed (English, for the log), empty when it did not
    // Once finished: every track found, in walk order, as the last search's results.
    std::vector<tlist> results;
  };

  // Starts the search; `texts` is the map of the archive (phrase search only), made on the
  // archive's own thread. The archive must not change until the worker is finished, which
  // the modal search window ensures.
  SearchWorker(const TPAKFile& archive, search::SearchCache& cache, std::shared_ptr<const ArchiveMapping> texts,
               search::SearchRequest request, const SortedTextList& hiddenArtists);
  // Stops the search and waits for it.
  ~SearchWorker();
  SearchWorker(const SearchWorker&) = delete;
  SearchWorker& operator=(const SearchWorker&) = delete;

  void RequestStop() { stop_ = true; }
  // Stops the search and waits until it has ended; its last news can still be taken.
  void StopAndWait();
  News Take();

 private:
  class Observer;
  void Run(const TPAKFile& archive, search::SearchCache& cache, search::SearchRequest request);

  std::shared_ptr<const ArchiveMapping> texts_;
  SortedTextList hidden_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  News inbox_;
  std::thread thread_;
};

}  // namespace zelvo
