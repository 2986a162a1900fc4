#pragma once
// The artist catalogue built folder by folder with the plain form of ListArchiveDir, one
// pass over all names for every artist and every album. Its cost grows with artists ×
// entries; it is kept as the reference that the catalogue built through the folder index
// (and the LibraryTree of an update's names) must agree with, and as the benchmark's
// baseline.
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"

namespace zelvo::bench {

// ListArchiveDir "Text", mode "dir", sorted in the locale's order.
std::vector<std::string> ReferenceArtists(const TPAKFile& archive);

// The sum over the artist's albums of the names ListArchiveDir lists in mode "file".
int ReferenceTextCount(const TPAKFile& archive, std::string_view artist);

// Every artist not hidden (ASCII-only upper-case comparison), with its text count.
std::vector<tlist> ReferenceArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists);

}  // namespace zelvo::bench
