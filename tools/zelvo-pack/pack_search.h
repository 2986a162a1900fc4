#pragma once
// The program's title or phrase search as the commands take it: "--title TEXT" or
// "--phrase TEXT", "--case" and "--key KEY", run over an open archive.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "command_line.h"
#include "core/library/archive/pak_file.h"
#include "core/search/search_run.h"

namespace zelvo::pack {

// The search the options ask for; none when neither --title nor --phrase is given. Throws
// UsageError when both are, and PackError for a query that does not fit windows-1251.
std::optional<search::SearchRequest> SearchRequestFrom(const ParsedArgs& parsed);

// Called with the results as they are found, indices into library.Candidates().
using FoundTexts = std::function<void(const search::SearchLibrary& library, std::span<const std::uint32_t> found)>;

// Runs the search over every artist of the archive; a phrase search from the library's
// phrase index when `useIndex` and one is ready.
void RunPackSearch(const TPAKFile& archive, const search::SearchRequest& request, const FoundTexts& found,
                   bool useIndex = true);

}  // namespace zelvo::pack
