// The demo library written out in each format and read into a new library gives back the
// same texts: titles, information lines, stanzas and refrains.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/constants.h"
#include "core/library/edit/song_export.h"
#include "core/library/edit/song_import.h"
#include "../songs/song_cases.h"
#include "support/temp_folder.h"

namespace zelvo::edit {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kKey = kDefaultTextKey;

// Every text of a library, as a sorted list of shown songs without artist and album (and,
// for formats that cannot say it, without whether a stanza follows the one before directly).
std::vector<std::string> Texts(const TPAKFile& library, bool keepAttachment) {
  std::vector<std::string> texts;
  for (const TrackPlace& place : TracksOf(library, "")) {
    std::optional<songs::Song> song = LoadSong(library, kKey, place);
    if (!song) {
      ADD_FAILURE() << "no text " << Cp1251ToUtf8(place.Track);
      continue;
    }
    song->Artist.clear();
    song->Album.clear();
    if (!keepAttachment)
      for (songs::Stanza& stanza : song->Stanzas) stanza.Attached = false;
    texts.push_back(test::Shown(*song));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

class DemoRoundTrip : public ::testing::TestWithParam<songs::SongFormat> {};

TEST_P(DemoRoundTrip, SameTextsBack) {
  const songs::SongFormat format = GetParam();
  TPAKFile demo;
  ASSERT_TRUE(demo.OpenArchive(ZELVO_DEMO_LIBRARY, OpenMode::ReadOnly));
  test::TempFolder folder;
  const ExportResult exported = ExportSongs(demo, kKey, TracksOf(demo, ""), folder / "out", format);
  ASSERT_TRUE(exported.Failed.empty()) << exported.Failed[0].Error;
  ASSERT_GT(exported.Written, 30u);

  ASSERT_TRUE(CreateLibrary(folder / "new.dat").Succeeded());
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(folder / "new.dat", OpenMode::ReadWrite));
  const songs::SourceScan scan = songs::ScanSongSources({folder / "out"}, songs::SongFormat::Auto);
  ASSERT_TRUE(scan.Refused.empty()) << scan.Refused[0].File << ": " << scan.Refused[0].Error.Describe();
  const ImportResult imported = ImportSongs(library, kKey, scan.Songs, {});
  ASSERT_TRUE(imported.Write.Succeeded()) << imported.Write.Error;
  EXPECT_EQ(imported.Added, exported.Written);

  const bool keepAttachment = format == songs::SongFormat::ChordPro;
  EXPECT_EQ(Texts(library, keepAttachment), Texts(demo, keepAttachment));
  // Again into the same folder: nothing is replaced, every file is reported.
  const ExportResult again = ExportSongs(demo, kKey, TracksOf(demo, ""), folder / "out", format);
  EXPECT_EQ(again.Written, 0u);
  EXPECT_EQ(again.Failed.size(), exported.Written);
}

INSTANTIATE_TEST_SUITE_P(Formats, DemoRoundTrip,
                         ::testing::Values(songs::SongFormat::ChordPro, songs::SongFormat::OpenLyrics,
                                           songs::SongFormat::Text),
                         [](const auto& info) { return std::string(songs::FormatName(info.param)); });

// Artist and album come back where the format keeps them.
TEST(DemoRoundTrip, ChordProKeepsArtistAndAlbum) {
  TPAKFile demo;
  ASSERT_TRUE(demo.OpenArchive(ZELVO_DEMO_LIBRARY, OpenMode::ReadOnly));
  test::TempFolder folder;
  const std::vector<TrackPlace> tracks = TracksOf(demo, "");
  ASSERT_EQ(ExportSongs(demo, kKey, tracks, folder / "out", songs::SongFormat::ChordPro).Written, tracks.size());
  ASSERT_TRUE(CreateLibrary(folder / "new.dat").Succeeded());
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(folder / "new.dat", OpenMode::ReadWrite));
  const ImportResult imported = ImportSongs(
      library, kKey, songs::ScanSongSources({folder / "out"}, songs::SongFormat::Auto).Songs, {});
  ASSERT_TRUE(imported.Write.Succeeded());
  std::vector<std::string> before;
  std::vector<std::string> after;
  for (const TrackPlace& place : tracks) before.push_back(place.Artist + "/" + place.Album);
  for (const TrackPlace& place : TracksOf(library, "")) after.push_back(place.Artist + "/" + place.Album);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace zelvo::edit
