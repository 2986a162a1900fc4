/*
 * Checks that the one-pass LibraryTree, built from every entry name, gives the same artists,
 * albums and text counts as folder-by-folder ListArchiveDir calls. It also checks that
 * BuildArtistCatalogue matches the bench reference catalogue, with and without hidden artists. The
 * test libraries cover case variants of one folder, info and list entries, duplicates, entries
 * outside Text/artist/album and empty path parts. A synthetic library and a small hand-made one
 * check the total count, the sort order and the case rules for hiding.
 */
#include "core/library/catalogue/library_tree.h"

#include <gtest/gtest.h>

#include "bench/reference_catalogue.h"
#include "bench/synthetic_library.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "library_files.h"
#include "support/archive_names.h"

namespace zelvo {
namespace {

using Entries = std::vector<test::ArchiveEntry>;

struct LibraryCase {
  const char* name;
  Entries entries;
};

// Each library targets one edge. Names differ only in case, entries may be duplicated, list, info
// and .zelvo names are mixed, paths only resemble "Text", and some path parts are empty.
const LibraryCase kLibraries[] = {
    {"Plain",
     {E("version", "2.1"), E("Text/info"), E("Text/Queen/info"), E("Text/Queen/Jazz/info"),
      E("Text/Queen/Jazz/Mustapha.zelvo"), E("Text/Queen/Jazz/Bicycle.zelvo"), E("Text/Queen/Live/info"),
      E("Text/Queen/Live/list"), E("Text/Queen/Live/A.zelvo"), E("Text/Ария/info"),
      E("Text/Ария/Герой асфальта/info"), E("Text/Ария/Герой асфальта/Улица роз.zelvo"), E("Images/a.jpg")}},
    {"CaseVariantsOfOneFolder",
     {E("Text/Abba/Gold/a.zelvo"), E("TEXT/ABBA/gold/b.zelvo"), E("text/abba/Gold/c.zelvo"),
      E("Text/Abba/GOLD/a.zelvo"), E("Text/Ария/Альбом/x.zelvo"), E("Text/АРИЯ/альбом/y.zelvo"),
      E("Text/Ёлка/А/1.zelvo"), E("Text/ёлка/А/2.zelvo"), E("Text/ЁЛКА/а/3.zelvo"), E("tExT/Abba/Gold/d.zelvo")}},
    {"ListInfoAndDuplicates",
     {E("Text/A/info"), E("Text/A/B/info"), E("Text/A/B/list"), E("Text/A/B/list.zelvo"), E("Text/A/B/info.zelvo"),
      E("Text/A/B/C/deep.zelvo"), E("Text/A/B/x"), E("Text/A/B/x.zelvo"), E("Text/A/B/y.zelvo"),
      E("Text/A/B/y.zelvo"), E("Text/A/B/z.ZELVO"), E("Text/A/B/LIST"), E("Text/A/B/Info"), E("Text/A/B/.zelvo"),
      E("Text/A/B/C")}},
    {"EntriesOutsideAlbumFolders",
     {E("Text/info"), E("Text/readme"), E("Textual/A/B/x.zelvo"), E("Tex"), E("Text"), E("Images/Text/A/B/x"),
      E("Text/Solo/info"), E("Text/Solo/zelvo_img"), E("Text/Duo/One/t.zelvo")}},
    {"EmptyNames",
     {E(""), E("Text/"), E("Text//"), E("Text//B/x.zelvo"), E("Text/A//x.zelvo"), E("Text/A/B/"),
      E("Text/A/B//"), E("Text/A/B/t.zelvo"), E("Text/A///")}},
};

class CatalogueAgreementTest : public LibraryFilesTest, public ::testing::WithParamInterface<LibraryCase> {};

// The size is asserted first so the indexing below stays in range. Artists and counts are compared
// position by position, so the order must match too.
void ExpectSameChains(const std::vector<tlist>& actual, const std::vector<tlist>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].Artist, expected[i].Artist) << i;
    EXPECT_EQ(actual[i].Count, expected[i].Count) << expected[i].Artist;
  }
}

// The tree answers every folder listing exactly as ListArchiveDir does.
void ExpectTreeMatchesListings(const TPAKFile& archive) {
  // The tree is built once from the names alone. Every folder listing is then checked against it:
  // artists under "Text", albums under each artist, and the count of "file" entries in each album.
  const LibraryTree tree(test::AllNames(archive));
  EXPECT_EQ(tree.Artists(), ListArchiveDir(archive, "Text", "dir"));
  for (const auto& artist : tree.Artists()) {
    const std::string artistFolder = "Text/" + artist;
    EXPECT_EQ(tree.AlbumsOf(artist), ListArchiveDir(archive, artistFolder, "dir")) << artist;
    for (const auto& album : tree.AlbumsOf(artist))
      EXPECT_EQ(tree.TextCount(artist, album), ListArchiveDir(archive, artistFolder + "/" + album, "file").size())
          << artist << "/" << album;
  }
}

TEST_P(CatalogueAgreementTest, OnePassAgreesWithFolderByFolderListing) {
  const TPAKFile& archive = Open(GetParam().entries);
  ExpectTreeMatchesListings(archive);
  SortedTextList hidden;
  ExpectSameChains(BuildArtistCatalogue(archive, hidden), bench::ReferenceArtistCatalogue(archive, hidden));
  // The hidden names include lowercase and Cyrillic spellings and an empty string, so the
  // catalogue and the reference must also agree on what gets hidden.
  for (const char* name : {"abba", "A", "Ария", "ёлка", ""}) hidden.Add(W(name));
  ExpectSameChains(BuildArtistCatalogue(archive, hidden), bench::ReferenceArtistCatalogue(archive, hidden));
}

INSTANTIATE_TEST_SUITE_P(Libraries, CatalogueAgreementTest, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.name); });

class ArtistCatalogueTest : public LibraryFilesTest {};

TEST_F(ArtistCatalogueTest, SyntheticLibraryAgreesWithReference) {
  const auto file = dir_ / "synthetic.dat";
  // Writes 24 artists, 100 albums and 777 tracks scrambled with the key "qmtlx". The file is
  // opened read-only directly rather than through Open.
  bench::WriteSyntheticLibrary(file, {.Artists = 24, .Albums = 100, .Tracks = 777}, "qmtlx");
  ASSERT_TRUE(archive_.OpenArchive(file, OpenMode::ReadOnly));
  ExpectTreeMatchesListings(archive_);
  const std::vector<tlist> chain = BuildArtistCatalogue(archive_, SortedTextList{});
  ExpectSameChains(chain, bench::ReferenceArtistCatalogue(archive_, SortedTextList{}));
  int total = 0;
  // The counts are strings. Their sum must equal the 777 tracks written, so each track is counted
  // exactly once.
  for (const auto& record : chain) total += std::stoi(record.Count);
  EXPECT_EQ(total, 777);
}

TEST_F(ArtistCatalogueTest, SortedCountedAndHiddenByAsciiCaseOnly) {
  // ABBA's count of 3 is a.zelvo in Gold plus b and c in Arrival. The list and info entries in
  // Gold are not counted, and Zero has only an info entry.
  const TPAKFile& archive = Open({E("Text/Zero/info"), E("Text/ABBA/Gold/a.zelvo"), E("Text/ABBA/Gold/list"),
                                  E("Text/ABBA/Gold/info"), E("Text/ABBA/Arrival/b.zelvo"),
                                  E("Text/ABBA/Arrival/c.zelvo"), E("Text/АРИЯ/Альбом/x.zelvo"),
                                  E("Text/Битлз/Help/h.zelvo"), E("Text/10cc/One/o.zelvo")});
  SortedTextList hidden;
  const std::vector<tlist> all = BuildArtistCatalogue(archive, hidden);
  std::vector<std::pair<std::string, std::string>> shown;
  // Artist names come back in windows-1251 and are converted for comparison with the UTF-8
  // literals.
  for (const auto& record : all) shown.emplace_back(Cp1251ToUtf8(record.Artist), record.Count);
  // Digits first; an artist with only an info entry is listed with no texts.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"10cc", "1"}, {"ABBA", "3"}, {"Zero", "0"}, {"АРИЯ", "1"}, {"Битлз", "1"}};
  const std::vector<std::pair<std::string, std::string>> expectedRu = {
      {"10cc", "1"}, {"АРИЯ", "1"}, {"Битлз", "1"}, {"ABBA", "3"}, {"Zero", "0"}};
  // Two orders are accepted because collation follows CollationLocale(). Latin comes before
  // Cyrillic in one and after it in the other, with digits first in both.
  EXPECT_TRUE(shown == expected || shown == expectedRu) << "order follows the locale " << CollationLocale();

  // "abba" hides "ABBA", but "ария" does not hide "АРИЯ". Case folding covers ASCII letters only,
  // so four of the five artists remain visible.
  hidden.Add("abba");
  hidden.Add(W("ария"));
  std::vector<std::string> visible;
  for (const auto& record : BuildArtistCatalogue(archive, hidden)) visible.push_back(Cp1251ToUtf8(record.Artist));
  EXPECT_EQ(std::count(visible.begin(), visible.end(), "ABBA"), 0);
  EXPECT_EQ(std::count(visible.begin(), visible.end(), "АРИЯ"), 1);
  EXPECT_EQ(visible.size(), 4u);
}

}  // namespace
}  // namespace zelvo
