#include "core/library/catalogue/artist_catalogue.h"

#include <string>
#include <unordered_set>

#include "core/text/case_fold.h"

namespace zelvo {
namespace {

std::unordered_set<std::string> HiddenKeys(const SortedTextList& hiddenArtists) {
  std::unordered_set<std::string> keys;
  for (const auto& name : hiddenArtists.Items()) keys.insert(UpperAscii(name));
  return keys;
}

}  // namespace

std::vector<tlist> BuildArtistCatalogue(const LibraryTree& tree, const SortedTextList& hiddenArtists) {
  const std::unordered_set<std::string> hidden = HiddenKeys(hiddenArtists);
  std::vector<std::string> artists = tree.Artists();
  SortTexts(artists);
  std::vector<tlist> chain;
  chain.reserve(artists.size());
  for (auto& artist : artists) {
    if (hidden.contains(UpperAscii(artist))) continue;
    tlist record;
    record.Count = std::to_string(tree.TextCount(artist));
    record.Artist = std::move(artist);
    chain.push_back(std::move(record));
  }
  return chain;
}

std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists) {
  return BuildArtistCatalogue(LibraryTree(archive.Names()), hiddenArtists);
}

}  // namespace zelvo
