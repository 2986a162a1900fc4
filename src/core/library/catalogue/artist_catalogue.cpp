/*
 * Builds the artist catalogue from the archive: artist folders under the text folder, sorted, with
 * hidden names dropped, each paired with a text count. Hiding compares names upper-cased for ASCII
 * only. An artist's count sums the file counts of its album folders.
 */
#include "core/library/catalogue/artist_catalogue.h"

#include <string>

#include "core/library/catalogue/collation.h"
#include "core/library/catalogue/library_layout.h"
#include "core/text/case_fold.h"

namespace zelvo {
namespace {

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

HiddenArtistSet::HiddenArtistSet(const SortedTextList& hiddenArtists) {
  // Keys are stored folded the same way Hides folds the artist, so the lookup matches.
  for (const std::string& name : hiddenArtists.Items()) keys_.insert(UpperAscii(name));
}

bool HiddenArtistSet::Hides(std::string_view artist) const { return keys_.contains(UpperAscii(artist)); }

std::vector<tlist> BuildArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists) {
  const HiddenArtistSet hidden(hiddenArtists);
  std::vector<std::string> artists = ListArchiveDir(archive, kTextFolder, "dir");
  SortTexts(artists);
  std::vector<tlist> chain;
  // The size reserved is an upper bound; hidden artists leave the chain shorter.
  chain.reserve(artists.size());
  for (auto& artist : artists) {
    if (hidden.Hides(artist)) continue;
    tlist record;
    // The count is computed from the artist name before that name is moved into the record.
    record.Count = std::to_string(TextCount(archive, artist));
    record.Artist = std::move(artist);
    chain.push_back(std::move(record));
  }
  return chain;
}

}  // namespace zelvo
