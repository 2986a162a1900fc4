#pragma once
// The phrase index of a library for the commands: found in the user's cache folder, or
// built there by "zelvo-pack index".
#include <memory>
#include <string_view>

#include "core/library/archive/pak_file.h"
#include "core/search/index/phrase_index.h"
#include "core/search/search_library.h"

namespace zelvo::pack {

// The index of the archive's present state for `key`, or nullptr when there is none ready
// (the search then scans every text).
std::unique_ptr<search::PhraseIndex> ReadyPhraseIndex(const TPAKFile& archive, const search::SearchLibrary& library,
                                                      std::string_view key);

}  // namespace zelvo::pack
