/*
 * Tests reading an album from an opened library archive. They cover years and the order of album
 * names under Text/<artist>/, the track list taken from a list entry or from track entries, the
 * info entry with its defaults, the cover entries under Images/ and Images/Big/, and the view that
 * combines them. Each fixture test writes its entries into a real archive file through
 * LibraryFilesTest and opens it read-only. Results come back as windows-1251 and are turned back
 * into UTF-8 where a readable comparison helps.
 */
#include "core/library/catalogue/album_view.h"

#include <gtest/gtest.h>

#include "library_files.h"

namespace zelvo {
namespace {

// Converts windows-1251 results back to UTF-8, so expected lists can be written as readable
// literals.
std::vector<std::string> Utf8(const std::vector<std::string>& cp1251) {
  std::vector<std::string> texts;
  for (const auto& text : cp1251) texts.push_back(Cp1251ToUtf8(text));
  return texts;
}

// Inherits Open, which writes the entries as zelvo.dat and reopens archive_ read-only, and
// TearDown, which closes it after each test.
class AlbumViewTest : public LibraryFilesTest {};

// Albums with a year come first, ordered by year (first 1999, Best 2003). Those without a year
// follow, ordered by name ignoring case; "a:=b", whose year line is "-", is among them.
// Неизвестный goes last even though its info gives 1990. A year is the info's third line, and a
// missing info or one with fewer than three lines gives "-".
TEST_F(AlbumViewTest, AlbumsWithYearsFirstByYearAndUnknownLast) {
  const TPAKFile& archive = Open({
      E("Text/Artist/info"),
      E("Text/Solo/info"),
      E("Text/Artist/Неизвестный/info", "Artist\r\nНеизвестный\r\n1990\r\nnot_image\r\n"),
      E("Text/Artist/Неизвестный/u.zelvo"),
      E("Text/Artist/Live/l.zelvo"),  // no info: no year
      E("Text/Artist/Best/info", "Artist\r\nBest\r\n2003\r\nnot_image\r\n"),
      E("Text/Artist/Best/b.zelvo"),
      E("Text/Artist/first/info", "Artist\r\nFirst\r\n1999\r\nnot_image\r\n"),
      E("Text/Artist/first/f.zelvo"),
      E("Text/Artist/a:=b/info", "Artist\r\na:=b\r\n-\r\nnot_image\r\n"),
      E("Text/Artist/a:=b/x.zelvo"),
      E("Text/Artist/Short/info", "Artist\r\nShort\r\n"),  // fewer than three lines: no year
      E("Text/Artist/Short/s.zelvo"),
  });
  EXPECT_EQ(ReadAlbumYear(archive, "Artist", "Best"), "2003");
  EXPECT_EQ(ReadAlbumYear(archive, "Artist", "Live"), "-");
  EXPECT_EQ(Utf8(OrderAlbumNames(ReadAlbumKeys(archive, "Artist"))),
            (std::vector<std::string>{"first", "Best", "a:=b", "Live", "Short", "Неизвестный"}));
  // Albums come only from folders below the artist; Solo's single info entry sits directly under
  // Text/Solo/, so it yields none.
  EXPECT_TRUE(ReadAlbumKeys(archive, "Solo").empty());  // only an info entry: no albums
  EXPECT_TRUE(ReadAlbumKeys(archive, "Nobody").empty());
}

// A dated album sorts by its year text joined to its name with ":=", an undated one by its name
// alone, compared by collation with digits first. That gives "1971:=Z" < "2003:=A" < "2003:=B" <
// "live". Names equal without case keep their input order, so "live" stays before "Live".
TEST(OrderAlbumNamesTest, SortsByYearThenNameKeepingEqualNamesInOrder) {
  const std::vector<AlbumKey> keys = {{"live", "-"}, {"Live", "-"}, {"B", "2003"}, {"A", "2003"},
                                      {"Z", "1971"}, {"10 years", "-"}};
  // A name without a year sorts by its own text, so "10 years" comes before "1971:=Z".
  EXPECT_EQ(OrderAlbumNames(keys), (std::vector<std::string>{"10 years", "Z", "A", "B", "live", "Live"}));
  EXPECT_TRUE(OrderAlbumNames({}).empty());
}

// The list entry's lines are used as written, separators included. TrackCount leaves out lines
// starting with two dashes, so five items give 3.
TEST_F(AlbumViewTest, TrackListFromListEntryAsItStands) {
  const TPAKFile& archive = Open({E("Text/X/Y/info", "X\r\nY\r\n2000\r\nnot_image\r\n"),
                                  E("Text/X/Y/list", "-- CD 1 --\r\nA\r\nB\r\n-- CD 2 --\r\nC\r\n"),
                                  E("Text/X/Y/A.zelvo"), E("Text/X/Y/B.zelvo"), E("Text/X/Y/C.zelvo")});
  const std::optional<AlbumTracks> tracks = ReadAlbumTracks(archive, "X", "Y");
  ASSERT_TRUE(tracks.has_value());
  EXPECT_TRUE(tracks->FromList);
  EXPECT_EQ(tracks->Items, (Lines{"-- CD 1 --", "A", "B", "-- CD 2 --", "C"}));
  EXPECT_EQ(tracks->TrackCount, 3);
}

// Without a list, the items are the track entry names without ".zelvo", sorted by collation with
// digits first and case ignored. So "a" sits right before "B" and "б" right before "Б2", while all
// five count.
TEST_F(AlbumViewTest, TrackListWithoutListIsSortedTrackNames) {
  const TPAKFile& archive = Open({E("Text/X/Y/info"), E("Text/X/Y/б.zelvo"), E("Text/X/Y/Б2.zelvo"),
                                  E("Text/X/Y/a.zelvo"), E("Text/X/Y/B.zelvo"), E("Text/X/Y/2.zelvo")});
  const std::optional<AlbumTracks> tracks = ReadAlbumTracks(archive, "X", "Y");
  ASSERT_TRUE(tracks.has_value());
  EXPECT_FALSE(tracks->FromList);
  const std::vector<std::string> items = Utf8(tracks->Items);
  EXPECT_EQ(items.front(), "2");
  EXPECT_EQ(std::find(items.begin(), items.end(), "б") + 1, std::find(items.begin(), items.end(), "Б2"));
  EXPECT_EQ(std::find(items.begin(), items.end(), "a") + 1, std::find(items.begin(), items.end(), "B"));
  EXPECT_EQ(tracks->TrackCount, 5);
}

// The track entries decide whether the album shows at all. Info, list and cover exist here but no
// ".zelvo" entry, so tracks are nullopt and the view also leaves info and cover empty.
TEST_F(AlbumViewTest, AlbumWithoutTextsShowsNothing) {
  const TPAKFile& archive =
      Open({E("Text/X/Y/info", "X\r\nY\r\n2000\r\ncover.jpg\r\nAbout\r\n"), E("Text/X/Y/list", "A\r\n"),
            E("Images/cover.jpg")});
  EXPECT_EQ(ReadAlbumTracks(archive, "X", "Y"), std::nullopt);
  const AlbumView view = ReadAlbumView(archive, "X", "Y");
  EXPECT_FALSE(view.Tracks.has_value());
  EXPECT_TRUE(view.Info.Artist.empty());
  EXPECT_TRUE(view.Cover.SmallEntry.empty());
}

// Missing info lines take defaults: artist and album from the path, year "-", image "not_image"
// and an empty description. The description joins line five onward, each line ending in CR LF, so
// "One", "" and "Two" become "One\r\n\r\nTwo\r\n". The last field is not compared.
TEST_F(AlbumViewTest, InfoEntryWithDefaultsForMissingLines) {
  const TPAKFile& archive = Open({
      E("Text/X/Full/info", "Исполнитель\r\nАльбом\r\n1985\r\ncover.jpg\r\nOne\r\n\r\nTwo"),
      E("Text/X/Short/info", "Only artist\r\nOnly album\r\n"),
      E("Text/X/None/t.zelvo"),
  });
  struct Case {
    const char* album;
    InfoAlbumTP expected;
  };
  const Case cases[] = {
      {"Full", {W("Исполнитель"), W("Альбом"), "1985", "cover.jpg", "One\r\n\r\nTwo\r\n", 0}},
      {"Short", {"Only artist", "Only album", "-", "not_image", "", 0}},
      {"None", {"X", "None", "-", "not_image", "", 0}},
  };
  for (const Case& c : cases) {
    const InfoAlbumTP info = ReadAlbumInfo(archive, "X", c.album);
    EXPECT_EQ(info.Artist, c.expected.Artist) << c.album;
    EXPECT_EQ(info.Album, c.expected.Album) << c.album;
    EXPECT_EQ(info.Year, c.expected.Year) << c.album;
    EXPECT_EQ(info.Image, c.expected.Image) << c.album;
    EXPECT_EQ(info.Description, c.expected.Description) << c.album;
  }
}

// SmallEntry is "Images/" plus the image name as given, and it is set when that entry exists,
// found ignoring case. CanEnlarge also needs "Images/Big/" plus the name. "not_image" and an empty
// name give no cover even though entries with that name exist.
TEST_F(AlbumViewTest, CoverShownAndClickableOnlyWithItsEntries) {
  const TPAKFile& archive =
      Open({E("Images/both.jpg"), E("Images/Big/both.jpg"), E("Images/small.jpg"), E("Images/Big/large.jpg"),
            E("Images/not_image"), E("Images/Big/not_image")});
  struct Case {
    const char* image;
    const char* small;
    bool canEnlarge;
  };
  const Case cases[] = {{"both.jpg", "Images/both.jpg", true},
                        {"BOTH.JPG", "Images/BOTH.JPG", true},
                        {"small.jpg", "Images/small.jpg", false},
                        {"large.jpg", "", false},
                        {"not_image", "", false},
                        {"", "", false}};
  for (const Case& c : cases) {
    const CoverView cover = DescribeCover(archive, c.image);
    EXPECT_EQ(cover.SmallEntry, c.small) << c.image;
    EXPECT_EQ(cover.CanEnlarge, c.canEnlarge) << c.image;
  }
}

// Info.TrackCount 2 comes from the two track entries. There is no Images/Big/cover.jpg, so the
// cover shows but cannot be enlarged.
TEST_F(AlbumViewTest, AlbumViewCombinesTracksInfoAndCover) {
  const TPAKFile& archive = Open({E("Text/X/Y/info", "X\r\nY\r\n2000\r\ncover.jpg\r\n"), E("Text/X/Y/t.zelvo"),
                                  E("Text/X/Y/u.zelvo"), E("Images/cover.jpg")});
  const AlbumView view = ReadAlbumView(archive, "X", "Y");
  ASSERT_TRUE(view.Tracks.has_value());
  EXPECT_EQ(view.Info.TrackCount, 2);
  EXPECT_EQ(view.Info.Year, "2000");
  EXPECT_EQ(view.Cover.SmallEntry, "Images/cover.jpg");
  EXPECT_FALSE(view.Cover.CanEnlarge);
}

// Only lines beginning with "--" are separators, so "A", "-B", "" and "a--" all count, giving 4.
TEST(CountListedTracksTest, SeparatorsStartWithTwoDashes) {
  EXPECT_EQ(CountListedTracks({"-- CD 1 --", "A", "--", "-B", "", "a--", "--x"}), 4);
  EXPECT_EQ(CountListedTracks({}), 0);
}

// Text over the limit keeps exactly limit bytes plus "...". In windows-1251 each Cyrillic letter
// is one byte, so 25 bytes end at "ал".
TEST(ShortenTextTest, KeepsTextsUpToTheLimit) {
  const std::string thirty(30, 'a');
  EXPECT_EQ(ShortenText(thirty, 30), thirty);
  EXPECT_EQ(ShortenText(thirty + "b", 30), thirty + "...");
  EXPECT_EQ(ShortenText(W("Очень длинное название альбома!"), 25), W("Очень длинное название ал..."));
  EXPECT_EQ(ShortenText("", 0), "");
}

}  // namespace
}  // namespace zelvo
