#include "core/search/search_run.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <thread>

#include "core/library/catalogue/artist_catalogue.h"
#include "core/search/scrambled_scan.h"
#include "core/search/search_text.h"

namespace zelvo::search {
namespace {

// Tracks tested between two check points. A title is tested in nanoseconds, a text in
// about a microsecond; both blocks take well under a millisecond.
constexpr std::size_t kTitleBlock = 4096;
constexpr std::size_t kPhraseBlock = 64;

struct Block {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The candidates of the visible artists, cut into blocks of at most `size`, in walk order.
std::vector<Block> VisibleBlocks(const SearchLibrary& library, const std::vector<bool>& hidden, std::size_t size) {
  std::vector<Block> blocks;
  const std::size_t artists = library.Artists().size();
  for (std::size_t a = 0; a < artists;) {
    if (hidden[a]) {
      ++a;
      continue;
    }
    std::size_t last = a;
    while (last + 1 < artists && !hidden[last + 1]) ++last;  // adjacent visible artists
    const std::size_t end = library.ArtistBegin(last + 1);
    for (std::size_t at = library.ArtistBegin(a); at < end; at += size) blocks.push_back({at, std::min(end, at + size)});
    a = last + 1;
  }
  return blocks;
}

// Every name of the block at once: one search over its part of the name pool, where each
// name ends with a zero byte that no query holds.
void FindTitles(const SearchLibrary& library, std::string_view pool, std::string_view query, Block block,
                std::vector<std::uint32_t>& found) {
  const auto& candidates = library.Candidates();
  const Candidate& last = candidates[block.end - 1];
  const char* at = pool.data() + candidates[block.begin].nameOffset;
  const char* end = pool.data() + last.nameOffset + last.nameLength;
  while (at < end) {
    const void* hit = memmem(at, static_cast<std::size_t>(end - at), query.data(), query.size());
    if (hit == nullptr) break;
    const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(hit) - pool.data());
    const auto it = std::upper_bound(candidates.begin() + static_cast<std::ptrdiff_t>(block.begin),
                                     candidates.begin() + static_cast<std::ptrdiff_t>(block.end), offset,
                                     [](std::uint32_t value, const Candidate& c) { return value < c.nameOffset; });
    const Candidate& match = *(it - 1);
    found.push_back(static_cast<std::uint32_t>(&match - candidates.data()));
    at = pool.data() + match.nameOffset + match.nameLength + 1;  // on to the next name
  }
}

SearchOutcome RunTitleSearch(const SearchLibrary& library, const SearchRequest& request,
                             const std::vector<Block>& blocks, SearchObserver& observer) {
  SearchOutcome outcome;
  const std::string query = TitleForm(request.Query, request.CaseSensitive);
  const bool searchable = query.find('\0') == std::string::npos;  // no name holds a zero
  const std::string_view pool = library.NamePool(request.CaseSensitive);
  std::vector<std::uint32_t> found;
  for (const Block& block : blocks) {
    if (observer.StopRequested()) {
      outcome.Stopped = true;
      break;
    }
    found.clear();
    if (searchable) FindTitles(library, pool, query, block, found);
    outcome.Tested += static_cast<std::int64_t>(block.end - block.begin);
    outcome.Found += static_cast<std::int64_t>(found.size());
    observer.Progress(found, outcome.Tested);
  }
  return outcome;
}

// The phrase search's shared state: blocks are taken in order by whichever thread is free,
// and handed to the observer in order by the calling thread.
class PhraseRun {
 public:
  PhraseRun(const SearchLibrary& library, const ArchiveMapping& texts, const SearchRequest& request,
            std::vector<Block> blocks)
      : library_(library),
        texts_(texts),
        scanner_(request.TextKey, request.CaseSensitive),
        phraseForm_(LettersForm(request.Query, request.CaseSensitive)),
        onlyCandidates_(request.OnlyCandidates),
        blocks_(std::move(blocks)),
        results_(blocks_.size()) {}

  SearchOutcome Run(unsigned threads, SearchObserver& observer) {
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads && i < blocks_.size(); ++i) helpers.emplace_back([this] { Work(); });
    SearchOutcome outcome;
    try {
      while (TakeAndTest()) {
        Deliver(observer, outcome);
        if (!stop_.load(std::memory_order_relaxed) && observer.StopRequested()) stop_ = true;
      }
    } catch (...) {
      stop_ = true;
      for (std::thread& helper : helpers) helper.join();
      throw;
    }
    for (std::thread& helper : helpers) helper.join();
    if (!stop_) Deliver(observer, outcome);
    outcome.Stopped = stop_ || delivered_ < blocks_.size();
    return outcome;
  }

 private:
  struct Result {
    std::vector<std::uint32_t> found;
    std::atomic<bool> done{false};
  };

  void Work() {
    while (TakeAndTest()) {
    }
  }

  // Tests the next block; false when there is none left or the run stops.
  bool TakeAndTest() {
    if (stop_.load(std::memory_order_relaxed)) return false;
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= blocks_.size()) return false;
    const ArchiveMapping::Lease lease(texts_);
    if (!lease) {  // the archive is about to change: read nothing more
      stop_ = true;
      return false;
    }
    Result& result = results_[index];
    if (!phraseForm_.empty()) {
      const auto test = [&](std::size_t c) {
        const TextSlot& slot = library_.TextSlots()[c];
        if (slot.length < 0) return;  // listed, but no text entry: tested, not found
        if (scanner_.Contains(texts_.Bytes(slot.offset, slot.length), phraseForm_, scratch())) {
          result.found.push_back(static_cast<std::uint32_t>(c));
        }
      };
      const Block& block = blocks_[index];
      if (onlyCandidates_ != nullptr) {
        auto it = std::lower_bound(onlyCandidates_->begin(), onlyCandidates_->end(), block.begin);
        for (; it != onlyCandidates_->end() && *it < block.end; ++it) test(*it);
      } else {
        for (std::size_t c = block.begin; c < block.end; ++c) test(c);
      }
    }
    result.done.store(true, std::memory_order_release);
    return true;
  }

  static std::string& scratch() {
    thread_local std::string buffer;
    return buffer;
  }

  void Deliver(SearchObserver& observer, SearchOutcome& outcome) {
    std::vector<std::uint32_t> found;
    std::size_t tested = 0;
    while (delivered_ < blocks_.size() && results_[delivered_].done.load(std::memory_order_acquire)) {
      Result& result = results_[delivered_];
      found.insert(found.end(), result.found.begin(), result.found.end());
      std::vector<std::uint32_t>().swap(result.found);
      tested += blocks_[delivered_].end - blocks_[delivered_].begin;
      ++delivered_;
    }
    if (tested == 0) return;
    outcome.Tested += static_cast<std::int64_t>(tested);
    outcome.Found += static_cast<std::int64_t>(found.size());
    observer.Progress(found, outcome.Tested);
  }

  const SearchLibrary& library_;
  const ArchiveMapping& texts_;
  const ScrambledTextScanner scanner_;
  const std::string phraseForm_;
  const std::vector<std::uint32_t>* onlyCandidates_;
  const std::vector<Block> blocks_;
  std::deque<Result> results_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::size_t delivered_ = 0;  // calling thread only
};

}  // namespace

std::vector<bool> HiddenArtistFlags(const SearchLibrary& library, const SortedTextList& hiddenArtists) {
  const HiddenArtistSet hiddenSet(hiddenArtists);
  std::vector<bool> hidden;
  hidden.reserve(library.Artists().size());
  for (const std::string& artist : library.Artists()) hidden.push_back(hiddenSet.Hides(artist));
  return hidden;
}

SearchOutcome RunSearch(const SearchLibrary& library, const ArchiveMapping* texts, const SearchRequest& request,
                        const std::vector<bool>& hiddenArtists, SearchObserver& observer) {
  if (request.Query.empty()) return {};
  if (request.Mode == SearchMode::Title) {
    return RunTitleSearch(library, request, VisibleBlocks(library, hiddenArtists, kTitleBlock), observer);
  }
  if (texts == nullptr || !library.HasTextSlots()) throw std::logic_error("The phrase search needs the texts");
  const unsigned threads = request.Threads != 0 ? request.Threads : std::max(1u, std::thread::hardware_concurrency());
  // With the candidates known, a block tests few texts: as many tracks as a title block.
  const std::size_t block = request.OnlyCandidates != nullptr ? kTitleBlock : kPhraseBlock;
  PhraseRun run(library, *texts, request, VisibleBlocks(library, hiddenArtists, block));
  return run.Run(threads, observer);
}

}  // namespace zelvo::search
