// zelvo-pack search: the program's title or phrase search from the shell.
#include <cstdio>
#include <filesystem>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/library/archive/pak_file.h"
#include "core/search/search_cache.h"
#include "core/search/search_run.h"
#include "core/text/cp1251.h"
#include "source_text.h"

namespace zelvo::pack {
namespace {

// Prints each result as "artist<TAB>album<TAB>track" in UTF-8, as they are found.
class PrintingObserver : public search::SearchObserver {
 public:
  explicit PrintingObserver(const search::SearchLibrary& library) : library_(library) {}
  bool StopRequested() override { return false; }
  void Progress(std::span<const std::uint32_t> found, std::int64_t) override {
    std::string out;
    for (const std::uint32_t index : found) {
      const search::Candidate& c = library_.Candidates()[index];
      out += Cp1251ToUtf8(library_.Artists()[c.artist]) + "\t" + Cp1251ToUtf8(library_.Albums()[c.album]) + "\t" +
             Cp1251ToUtf8(library_.TrackName(c)) + "\n";
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) throw PackError("cannot write to standard output");
  }

 private:
  const search::SearchLibrary& library_;
};

}  // namespace

int SearchCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--title", "--phrase", "--key"}, {"--case"}}, 1, 1);
  const std::optional<std::string> title = parsed.Value("--title");
  const std::optional<std::string> phrase = parsed.Value("--phrase");
  if (title.has_value() == phrase.has_value()) throw UsageError("search needs either --title TEXT or --phrase TEXT");
  const std::string& query = title ? *title : *phrase;
  if (!FirstMisfit(query).empty()) throw PackError("the query holds " + FirstMisfit(query) + ", which does not fit windows-1251");

  const std::string& file = parsed.Positional(0);
  if (!std::filesystem::is_regular_file(file)) throw PackError(file + ": no such file");
  TPAKFile archive;
  if (!archive.OpenArchive(file, OpenMode::ReadOnly)) throw PackError(file + ": not an archive (unknown magic)");

  search::SearchRequest request;
  request.Mode = title ? search::SearchMode::Title : search::SearchMode::Phrase;
  request.Query = Utf8ToCp1251(query);
  request.CaseSensitive = parsed.Flag("--case");
  request.TextKey = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  search::SearchCache cache;
  const auto texts = cache.TextsFor(archive);
  const auto library = cache.LibraryFor(archive, request.Mode == search::SearchMode::Phrase);
  PrintingObserver printer(*library);
  search::RunSearch(*library, texts.get(), request, std::vector<bool>(library->Artists().size(), false), printer);
  if (std::fflush(stdout) != 0) throw PackError("cannot write to standard output");
  return 0;
}

}  // namespace zelvo::pack
