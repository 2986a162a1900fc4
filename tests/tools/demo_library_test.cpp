// The demo library that the program starts on: built from the sources in demo/ by the
// real tool, it must be a sound library whose every text reads back with the program's own
// readers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app/constants.h"
#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/text_entries.h"
#include "core/library/catalogue/track_text.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "built_demo_library.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;

// Each test opens the library that the suite setup built once, in read-only mode, before its body
// runs; if the open fails, the ASSERT stops that test there.
class DemoLibrary : public BuiltDemoLibrary {
 protected:
  void SetUp() override { ASSERT_TRUE(archive_.OpenArchive(Library(), OpenMode::ReadOnly)); }

  // A missing entry reads as the empty string, so the find or compare that follows fails instead
  // of the test aborting.
  std::string Plain(const std::string& name) const { return archive_.ReadEntry(name).value_or(""); }
  // The library's texts are stored in CP1251, so the UTF-8 needle is converted before the search;
  // an ASCII needle comes out unchanged.
  static bool Holds(const std::string& text, const std::string& utf8) {
    return text.find(Utf8ToCp1251(utf8)) != std::string::npos;
  }

  TPAKFile archive_;
};

// The "score" entry must list, one per line, the counts found by walking Text/: artists are the
// directories under Text, albums the directories under each artist, texts the files under each
// album. For example, 6 artists with 10 albums and 35 texts must read "6", "10", "35".
TEST_F(DemoLibrary, IsASoundArchiveOfTheRightVersionAndTotals) {
  const PackRun verify = RunPack({"verify", Library()});
  EXPECT_EQ(verify.Code, 0) << verify.Out;
  EXPECT_EQ(SplitLines(Plain("version")), Lines{"2.1"});

  int albums = 0, texts = 0;
  const Lines artists = ListArchiveDir(archive_, "Text", "dir");
  for (const std::string& artist : artists) {
    for (const std::string& album : ListArchiveDir(archive_, "Text/" + artist, "dir")) {
      ++albums;
      texts += static_cast<int>(ListArchiveDir(archive_, "Text/" + artist + "/" + album, "file").size());
    }
  }
  EXPECT_EQ(SplitLines(Plain("score")), (Lines{std::to_string(artists.size()), std::to_string(albums), std::to_string(texts)}));
  EXPECT_GE(artists.size(), 6u);
  EXPECT_GE(texts, 30);
  EXPECT_LE(texts, 50);
}

TEST_F(DemoLibrary, EveryTrackReadsBackWithTitleInfoAndBody) {
  for (const std::string& artist : ListArchiveDir(archive_, "Text", "dir")) {
    for (const std::string& album : ListArchiveDir(archive_, "Text/" + artist, "dir")) {
      const std::string folder = "Text/" + artist + "/" + album + "/";
      for (const std::string& track : ListArchiveDir(archive_, folder, "file")) {
        // Archive names are in CP1251; this converted path only labels failures.
        const std::string where = Cp1251ToUtf8(folder + track);
        // Each file listed in an album folder is read from the entry of the same name plus
        // ".zelvo", unscrambled with the default key. The by-product line is dropped before
        // parsing.
        const auto lines = ReadScrambledEntry(archive_, folder + track + ".zelvo", kDefaultTextKey);
        ASSERT_TRUE(lines.has_value()) << where;
        const TrackText text = ParseTrackText(DropByProductLine(*lines));
        EXPECT_FALSE(text.Title.empty()) << where;
        EXPECT_FALSE(text.Info.empty()) << where;
        EXPECT_GE(text.Body.size(), 4u) << where;
        // Every "[pr]" opener in the body needs a matching "[/pr]" by count; their order is not
        // checked.
        EXPECT_EQ(std::count(text.Body.begin(), text.Body.end(), "[pr]"),
                  std::count(text.Body.begin(), text.Body.end(), "[/pr]"))
            << where;
      }
    }
  }
}

// Each artist needs an info page with heading, info and picture markup, and a "zelvo_img" entry
// that starts with the JPEG start marker FF D8. The welcome page "Text/info" needs both styles and
// the licence link.
TEST_F(DemoLibrary, ArtistsHavePagesWithTheirPicture) {
  for (const std::string& artist : ListArchiveDir(archive_, "Text", "dir")) {
    const std::string info = Plain("Text/" + artist + "/info");
    EXPECT_TRUE(Holds(info, "class=\"heading\"")) << Cp1251ToUtf8(artist);
    EXPECT_TRUE(Holds(info, "class=\"info\"")) << Cp1251ToUtf8(artist);
    EXPECT_TRUE(Holds(info, "<img src=\"zelvo_img.jpg\"")) << Cp1251ToUtf8(artist);
    // A missing picture reads as "", whose compare is nonzero, so it fails here.
    EXPECT_EQ(Plain("Text/" + artist + "/zelvo_img").compare(0, 2, "\xFF\xD8"), 0) << Cp1251ToUtf8(artist);
  }
  const std::string welcome = Plain("Text/info");
  for (const char* needle : {"class=\"Style_1\"", "class=\"Style_2\"", "href=\"read_license\""})
    EXPECT_TRUE(Holds(welcome, needle)) << needle;
}

// The flags are gathered over every album, so each case has to occur in at least one album, not in
// all of them.
TEST_F(DemoLibrary, AlbumsCoverTheCasesTheCatalogueDistinguishes) {
  bool unknownAlbum = false, withoutYear = false, listWithSeparators = false, withYear = false;
  for (const std::string& artist : ListArchiveDir(archive_, "Text", "dir")) {
    for (const std::string& album : ListArchiveDir(archive_, "Text/" + artist, "dir")) {
      const std::string folder = "Text/" + artist + "/" + album + "/";
      const Lines info = SplitLines(Plain(folder + "info"));
      ASSERT_GE(info.size(), 5u) << Cp1251ToUtf8(folder);
      unknownAlbum |= album == Utf8ToCp1251("Неизвестный");
      withoutYear |= info[2] == "-";
      withYear |= info[2] != "-";
      // A named image must exist in both Images/ and Images/Big/.
      if (info[3] != "not_image") {
        EXPECT_TRUE(archive_.HasEntry("Images/" + info[3])) << info[3];
        EXPECT_TRUE(archive_.HasEntry("Images/Big/" + info[3])) << info[3];
      }
      // Only a line that starts with "--" counts as a separator.
      for (const std::string& line : SplitLines(Plain(folder + "list"))) listWithSeparators |= line.compare(0, 2, "--") == 0;
    }
  }
  EXPECT_TRUE(unknownAlbum);
  EXPECT_TRUE(withoutYear);
  EXPECT_TRUE(withYear);
  EXPECT_TRUE(listWithSeparators);
}

}  // namespace
}  // namespace zelvo::testing
