#pragma once
// The artist catalogue: every artist folder under "Text/" that the user has not hidden,
// sorted in the locale's order, with the number of its texts.
#include <vector>

#include "core/app/app_state.h"
#include "core/library/catalogue/library_tree.h"

namespace zelvo {

// One record per visible artist (Artist and Count set), sorted. One pass over the names.
// An artist is hidden when the hidden list holds its name after both are upper-cased for
// ASCII letters only: "abba" hides "ABBA", but Cyrillic letters must match in case.
std::vector<tlist> BuildArtistCatalogue(const LibraryTree& tree, const SortedTextList& hiddenArtists);
std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists);

}  // namespace zelvo
