#pragma once
// The artist catalogue: every artist folder under "Text/" that the user has not hidden,
// sorted in the locale's order, with the number of its texts.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/app/app_state.h"

namespace zelvo {

// The hidden list as everything that leaves hidden artists out reads it: an artist is hidden
// when the list holds its name after both are upper-cased for ASCII letters only ("abba"
// hides "ABBA", but Cyrillic letters must match in case).
class HiddenArtistSet {
 public:
  explicit HiddenArtistSet(const SortedTextList& hiddenArtists);
  bool Hides(std::string_view artist) const;

 private:
  std::unordered_set<std::string> keys_;
};

// One record per visible artist (Artist and Count set), sorted. An artist's count is the
// sum, over its album folders, of the names each album folder lists.
std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists);

}  // namespace zelvo
