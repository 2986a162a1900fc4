/*
 * Checks the page builders against the fixture library. A track page must equal BuildTrackPage run
 * on the lines read back and unscrambled from the archive. An artist page copies the artist
 * picture into the temporary folder and points its img tag at the copy, and the library page is
 * built from Text/info. Each builder returns an empty optional when its input is absent: an
 * unknown track, an artist without information, a closed library, or an archive that holds only a
 * version entry.
 */
#include "core/pages/library_pages.h"

#include <gtest/gtest.h>

#include "core/io/atomic_file.h"
#include "core/library/catalogue/track_text.h"
#include "core/pages/track_page.h"
#include "library_fixture.h"
#include "page_test_support.h"
#include "support/archive_bytes.h"

namespace zelvo {
namespace {

using testing_support::LibraryFixture;
using testing_support::Names;
using testing_support::PageLines;

TEST(LibraryPagesTest, TrackPageIsBuiltFromTheStoredLines) {
  LibraryFixture library;
  const auto& n = Names();
  // Reading back with the state's key must return exactly the lines the fixture scrambled, so the
  // page comparison below starts from the same input.
  const auto lines = ReadTrackLines(library.State().PakFile, n.Artist, n.Album, n.Track, library.State().TextKey);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, n.TrackLines);
  const auto page = MakeTrackPage(library.State(), n.Artist, n.Album, n.Track);
  ASSERT_TRUE(page);
  EXPECT_EQ(*page, BuildTrackPage(ParseTrackText(n.TrackLines), n.Artist, n.Track, library.State().FontInfo,
                                  library.State().WebSite));
}

TEST(LibraryPagesTest, MissingTrackGivesNoPage) {
  LibraryFixture library;
  const auto& n = Names();
  EXPECT_FALSE(MakeTrackPage(library.State(), n.Artist, n.Album, n.Missing));
  // The bare artist has the album folder but no track file, so a track name that exists under
  // another artist still gives nothing.
  EXPECT_FALSE(MakeTrackPage(library.State(), n.BareArtist, n.Album, n.Track));
}

TEST(LibraryPagesTest, ArtistPageBringsItsPictureIntoTheTemporaryFolder) {
  LibraryFixture library;
  const auto& n = Names();
  const auto page = MakeArtistPage(library.State(), n.Artist);
  ASSERT_TRUE(page);
  const auto picture = ArtistPictureFile(library.State().ProgramInfo.TempPath);
  EXPECT_EQ(picture, library.TempPath() / "zelvo_img.jpg");
  EXPECT_EQ(ReadWholeFile(picture), n.Picture);
  const Lines lines = PageLines(*page);
  // Item 31 of the page is the artist info's img line, with the bare picture name replaced by the
  // extracted file's full path.
  EXPECT_EQ(lines[31], "<img src=\"" + picture.string() + "\">");
  RemoveArtistPicture(library.State().ProgramInfo.TempPath);
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(LibraryPagesTest, ArtistWithoutInformationGivesNoPageAndNoPicture) {
  LibraryFixture library;
  EXPECT_FALSE(MakeArtistPage(library.State(), Names().BareArtist));
  // An artist with no picture entry makes extraction fail, and it must not create the temporary
  // folder on the way.
  EXPECT_FALSE(ExtractArtistPicture(library.State().PakFile, Names().BareArtist, library.State().ProgramInfo.TempPath));
  EXPECT_FALSE(std::filesystem::exists(library.TempPath()));
}

TEST(LibraryPagesTest, LibraryPageNeedsAnOpenLibraryWithItsInformation) {
  LibraryFixture library;
  const auto page = MakeLibraryPage(library.State());
  ASSERT_TRUE(page);
  EXPECT_EQ(PageLines(*page)[17], Names().LibraryInfo[0]);
  // Clearing the flag alone is enough to refuse, although the archive stays open.
  library.State().LibraryOpen = false;
  EXPECT_FALSE(MakeLibraryPage(library.State()));

  // A separate state over an archive holding only a version entry shows that an open library
  // without Text/info also gives no page.
  AppState empty;
  test::WriteArchive(library.Folder() / "empty.dat", {{"version", "2.1"}});
  empty.PakFile.OpenArchive(library.Folder() / "empty.dat", OpenMode::ReadOnly);
  empty.LibraryOpen = true;
  EXPECT_FALSE(MakeLibraryPage(empty));
}

}  // namespace
}  // namespace zelvo
