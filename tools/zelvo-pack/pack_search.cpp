/*
 * Turns the --title or --phrase option into a search request and runs it over an open archive with
 * the core search. ForwardingObserver hands each batch of results, with the library, to the
 * caller's callback. A phrase search uses a ready phrase index when the caller allows it.
 */
#include "pack_search.h"

#include <string>
#include <vector>

#include "commands.h"
#include "pack_index.h"
#include "core/app/constants.h"
#include "core/search/index/indexed_search.h"
#include "core/search/search_cache.h"
#include "core/text/cp1251.h"
#include "source_text.h"

namespace zelvo::pack {
namespace {

class ForwardingObserver : public search::SearchObserver {
 public:
  ForwardingObserver(const search::SearchLibrary& library, const FoundTexts& found) : library_(library), found_(found) {}
  // The tool never cancels a search. Each progress batch is passed on with the library so that the
  // caller can map indices to texts, and the second argument is ignored.
  bool StopRequested() override { return false; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t) override { found_(library_, found); }

 private:
  const search::SearchLibrary& library_;
  const FoundTexts& found_;
};

}  // namespace

std::optional<search::SearchRequest> SearchRequestFrom(const ParsedArgs& parsed) {
  const std::optional<std::string> title = parsed.Value("--title");
  const std::optional<std::string> phrase = parsed.Value("--phrase");
  if (title && phrase) throw UsageError("give either --title TEXT or --phrase TEXT, not both");
  if (!title && !phrase) return std::nullopt;
  const std::string& query = title ? *title : *phrase;
  // FirstMisfit returns an empty string when the whole query fits windows-1251; otherwise its
  // result is named in the error.
  if (!FirstMisfit(query).empty()) throw PackError("the query holds " + FirstMisfit(query) + ", which does not fit windows-1251");
  search::SearchRequest request;
  request.Mode = title ? search::SearchMode::Title : search::SearchMode::Phrase;
  request.Query = Utf8ToCp1251(query);
  request.CaseSensitive = parsed.Flag("--case");
  request.TextKey = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  return request;
}

void RunPackSearch(const TPAKFile& archive, const search::SearchRequest& request, const FoundTexts& found,
                   bool useIndex) {
  search::SearchCache cache;
  const auto texts = cache.TextsFor(archive);
  const auto library = cache.LibraryFor(archive, request.Mode == search::SearchMode::Phrase);
  ForwardingObserver observer(*library, found);
  std::unique_ptr<search::PhraseIndex> index;
  // A title search never uses the index. A null index makes RunSearchWithIndex run without one.
  if (useIndex && request.Mode == search::SearchMode::Phrase) index = ReadyPhraseIndex(archive, *library, request.TextKey);
  search::RunSearchWithIndex(*library, texts.get(), request, std::vector<bool>(library->Artists().size(), false), observer,
                             index.get());
}

}  // namespace zelvo::pack
