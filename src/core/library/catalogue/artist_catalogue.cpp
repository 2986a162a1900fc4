#include "core/library/catalogue/artist_catalogue.h"

#include <string>
#include <unordered_set>

#include "core/library/catalogue/collation.h"
#include "core/library/catalogue/library_layout.h"
#include "core/text/case_fold.h"

namespace zelvo {
namespace {

std::unordered_set<std::string> HiddenKeys(const SortedTextList& hiddenArtists) {
  std::unordered_set<std::string> keys;
  for (const auto& name : hiddenArtists.Items()) keys.insert(UpperAscii(name));
  return keys;
}

// The folder listings answer from the archive's folder index: an album's count is mostly
// its folder's own count of texts.
int TextCount(const TPAKFile& archive, std::string_view artist) {
  const std::string artistFolder = ArtistFolder(artist);
  int count = 0;
  for (const std::string& album : ListArchiveDir(archive, artistFolder, "dir")) {
    count += CountArchiveDir(archive, AlbumFolder(artist, album), "file");
  }
  return count;
}

}  // namespace

std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists) {
  const std::unordered_set<std::string> hidden = HiddenKeys(hiddenArtists);
  std::vector<std::string> artists = ListArchiveDir(archive, kTextFolder, "dir");
  SortTexts(artists);
  std::vector<tlist> chain;
  chain.reserve(artists.size());
  for (auto& artist : artists) {
    if (hidden.contains(UpperAscii(artist))) continue;
    tlist record;
    record.Count = std::to_string(TextCount(archive, artist));
    record.Artist = std::move(artist);
    chain.push_back(std::move(record));
  }
  return chain;
}

}  // namespace zelvo
