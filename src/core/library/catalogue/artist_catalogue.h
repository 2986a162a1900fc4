#pragma once
// The artist catalogue: every artist folder under "Text/" that the user has not hidden,
// sorted in the locale's order, with the number of its texts.
#include <vector>

#include "core/app/app_state.h"

namespace zelvo {

// One record per visible artist (Artist and Count set), sorted. An artist's count is the
// sum, over its album folders, of the names each album folder lists. An artist is hidden
// when the hidden list holds its name after both are upper-cased for ASCII letters only:
// "abba" hides "ABBA", but Cyrillic letters must match in case.
std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists);

}  // namespace zelvo
