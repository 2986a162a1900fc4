/*
 * Builds the artist catalogue the slow way, by listing folders under Text. Artists are listed and
 * sorted, and hidden ones are skipped by an upper-case comparison. Each remaining artist is
 * counted by listing every album folder's files, so the archive is listed once per artist and once
 * per album.
 */
#include "bench/reference_catalogue.h"

#include "core/library/archive/archive_listing.h"
#include "core/text/case_fold.h"

namespace zelvo::bench {
namespace {

using archive_listing::ScanArchiveDir;

// Both names are upper-cased on every call and the hidden list is walked in full. UpperAscii folds
// ASCII letters only, so names that differ in the case of other letters do not match.
bool IsHidden(const SortedTextList& hiddenArtists, std::string_view artist) {
  const std::string key = UpperAscii(artist);
  for (const auto& name : hiddenArtists.Items())
    if (UpperAscii(name) == key) return true;
  return false;
}

}  // namespace

std::vector<std::string> ReferenceArtists(const TPAKFile& archive) {
  std::vector<std::string> artists = ScanArchiveDir(archive, "Text", "dir");
  SortTexts(artists);
  return artists;
}

int ReferenceTextCount(const TPAKFile& archive, std::string_view artist) {
  const std::string artistFolder = "Text/" + std::string(artist);
  int count = 0;
  // An artist with no album folders gets 0. Only names listed as files inside album folders are
  // counted.
  for (const auto& album : ScanArchiveDir(archive, artistFolder, "dir"))
    count += static_cast<int>(ScanArchiveDir(archive, artistFolder + "/" + album, "file").size());
  return count;
}

std::vector<tlist> ReferenceArtistCatalogue(const TPAKFile& archive, const SortedTextList& hiddenArtists) {
  std::vector<tlist> chain;
  for (const auto& artist : ReferenceArtists(archive)) {
    if (IsHidden(hiddenArtists, artist)) continue;
    tlist record;
    record.Artist = artist;
    // The count is stored as a decimal string.
    record.Count = std::to_string(ReferenceTextCount(archive, artist));
    chain.push_back(std::move(record));
  }
  return chain;
}

}  // namespace zelvo::bench
