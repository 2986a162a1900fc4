/*
 * Runs one search on its own thread and hands results to the window through inbox_, which is
 * guarded by mutex_. The Observer appends found numbers and the count tested to the inbox as the
 * search reports them. On the worker thread it also builds the full results, which Run stores when
 * it ends together with finished and any error. Take empties found each time and hands over
 * results once finished. The destructor stops the search and joins the thread.
 */
#include "ui/search/search_worker.h"

#include "core/search/index/indexed_search.h"
#include "ui/search/found_tracks.h"
#include "ui/search/phrase_index_keeper.h"

namespace zelvo {

// Hands the results over to the inbox as candidate numbers, which cost the window nothing
// to take, and makes the rows of the last search's results meanwhile, on this thread.
class SearchWorker::Observer : public search::SearchObserver {
 public:
  Observer(SearchWorker& worker, std::shared_ptr<const search::SearchLibrary> library)
      : worker_(worker), tracks_(library) {
    const std::lock_guard lock(worker_.mutex_);
    worker_.inbox_.library = std::move(library);
  }
  bool StopRequested() override { return worker_.stop_.load(std::memory_order_relaxed); }
  void Progress(std::span<const std::uint32_t> found, std::int64_t tested) override {
    {
      const std::lock_guard lock(worker_.mutex_);
      // Take swaps found out, so each number reaches the window once.
      worker_.inbox_.found.insert(worker_.inbox_.found.end(), found.begin(), found.end());
      worker_.inbox_.tested = tested;
    }
    // The results are built outside the lock, so Take is not kept waiting.
    for (const std::uint32_t track : found) results_.push_back(tracks_.Result(track));
  }
  std::vector<tlist> TakeResults() { return std::move(results_); }

 private:
  SearchWorker& worker_;
  LibraryTracks tracks_;
  std::vector<tlist> results_;
};

SearchWorker::SearchWorker(const TPAKFile& archive, search::SearchCache& cache,
                           std::shared_ptr<const ArchiveMapping> texts, search::SearchRequest request,
                           const SortedTextList& hiddenArtists)
    : texts_(std::move(texts)), hidden_(hiddenArtists) {
  // archive and cache are captured by reference and must outlive the thread. The request is moved
  // into the lambda.
  thread_ = std::thread([this, &archive, &cache, request = std::move(request)] { Run(archive, cache, request); });
}

SearchWorker::~SearchWorker() { StopAndWait(); }

void SearchWorker::StopAndWait() {
  // The flag is set before the join so that the search ends at its next check.
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void SearchWorker::Run(const TPAKFile& archive, search::SearchCache& cache, search::SearchRequest request) {
  std::string error;
  std::vector<tlist> results;
  try {
    const bool phrase = request.Mode == search::SearchMode::Phrase;
    const auto library = cache.LibraryFor(archive, phrase);
    Observer observer(*this, library);
    // The index is null outside phrase mode.
    const auto index = phrase ? ReadyPhraseIndex(archive) : nullptr;
    // A failure inside the search still lets the results found so far be kept. The outer catch
    // covers getting the library and the index, and then results stay empty.
    try {
      search::RunSearchWithIndex(*library, texts_.get(), request, search::HiddenArtistFlags(*library, hidden_), observer,
                                 index.get());
    } catch (const std::exception& e) {
      error = e.what();
    }
    results = observer.TakeResults();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // finished, error and results are set under one lock, so Take sees them together.
  const std::lock_guard lock(mutex_);
  inbox_.finished = true;
  inbox_.error = std::move(error);
  inbox_.results = std::move(results);
}

SearchWorker::News SearchWorker::Take() {
  const std::lock_guard lock(mutex_);
  News news;
  // Everything except found and results is copied, so it can be read again on the next Take.
  news.library = inbox_.library;
  news.found.swap(inbox_.found);
  news.tested = inbox_.tested;
  news.finished = inbox_.finished;
  news.error = inbox_.error;
  // Results are handed over only after the end, and only once, because the swap empties the inbox.
  if (news.finished) news.results.swap(inbox_.results);
  return news;
}

}  // namespace zelvo
