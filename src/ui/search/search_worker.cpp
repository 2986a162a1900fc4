#include "ui/search/search_worker.h"

#include "core/search/index/indexed_search.h"
#include "ui/search/phrase_index_keeper.h"

namespace zelvo {

// Hands the results over to the inbox as names, so that the window needs nothing else.
class SearchWorker::Observer : public search::SearchObserver {
 public:
  Observer(SearchWorker& worker, const search::SearchLibrary& library) : worker_(worker), library_(library) {}
  bool StopRequested() override { return worker_.stop_.load(std::memory_order_relaxed); }
  void Progress(std::span<const std::uint32_t> found, std::int64_t tested) override {
    std::vector<tlist> rows;
    rows.reserve(found.size());
    for (const std::uint32_t index : found) {
      const search::Candidate& c = library_.Candidates()[index];
      rows.push_back({library_.Artists()[c.artist], library_.Albums()[c.album], std::string(library_.TrackName(c)), {}});
    }
    const std::lock_guard lock(worker_.mutex_);
    auto& inbox = worker_.inbox_.found;
    inbox.insert(inbox.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    worker_.inbox_.tested = tested;
  }

 private:
  SearchWorker& worker_;
  const search::SearchLibrary& library_;
};

SearchWorker::SearchWorker(const TPAKFile& archive, search::SearchCache& cache,
                           std::shared_ptr<const ArchiveMapping> texts, search::SearchRequest request,
                           const SortedTextList& hiddenArtists)
    : texts_(std::move(texts)), hidden_(hiddenArtists) {
  thread_ = std::thread([this, &archive, &cache, request = std::move(request)] { Run(archive, cache, request); });
}

SearchWorker::~SearchWorker() { StopAndWait(); }

void SearchWorker::StopAndWait() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void SearchWorker::Run(const TPAKFile& archive, search::SearchCache& cache, search::SearchRequest request) {
  std::string error;
  try {
    const bool phrase = request.Mode == search::SearchMode::Phrase;
    const auto library = cache.LibraryFor(archive, phrase);
    Observer observer(*this, *library);
    const auto index = phrase ? ReadyPhraseIndex(archive) : nullptr;
    search::RunSearchWithIndex(*library, texts_.get(), request, search::HiddenArtistFlags(*library, hidden_), observer,
                               index.get());
  } catch (const std::exception& e) {
    error = e.what();
  }
  const std::lock_guard lock(mutex_);
  inbox_.finished = true;
  inbox_.error = std::move(error);
}

SearchWorker::News SearchWorker::Take(std::size_t maxRows) {
  const std::lock_guard lock(mutex_);
  News news;
  auto& found = inbox_.found;
  if (found.size() <= maxRows) {
    news.found.swap(found);
  } else {
    const auto end = found.begin() + static_cast<std::ptrdiff_t>(maxRows);
    news.found.assign(std::make_move_iterator(found.begin()), std::make_move_iterator(end));
    found.erase(found.begin(), end);
  }
  news.tested = inbox_.tested;
  news.finished = inbox_.finished && found.empty();
  news.error = inbox_.error;
  return news;
}

}  // namespace zelvo
