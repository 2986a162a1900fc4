// Files and folders an import must survive: entity bombs and external entities, binary
// files under song names, huge files, FIFOs, deep and cyclic trees, links out of the tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "core/songs/song_formats.h"
#include "core/songs/song_sources.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo::songs {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteFile;

// Uses entity x without declaring it, so each test that wants x to mean something must put a
// DOCTYPE in front.
const std::string kSong = "<song xmlns=\"http://openlyrics.info/namespace/2009/song\" version=\"0.9\">"
                          "<properties><titles><title>&x;</title></titles></properties>"
                          "<lyrics><verse name=\"v1\"><lines>&x;</lines></verse></lyrics></song>";

TEST(HostileXml, EntityBombRefusedUnread) {
  // Each level a1 to a12 holds ten references to the level below, so x would expand to 10^12
  // copies of "lol", about 3 TB; the read must be refused with XmlDeclarations before any
  // expansion.
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE song [\n<!ENTITY a0 \"lol\">\n";
  for (int i = 1; i <= 12; ++i)
    bomb += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
      std::string refs;
      for (int k = 0; k < 10; ++k) refs += "&a" + std::to_string(i - 1) + ";";
      return refs;
    }() + "\">\n";
  bomb += "<!ENTITY x \"&a12;\">\n]>\n" + kSong;
  const ReadSongs read = ReadOpenLyrics(bomb);
  ASSERT_TRUE(read.Error);
  EXPECT_EQ(read.Error->Problem, SongProblem::XmlDeclarations);
}

TEST(HostileXml, ExternalEntitiesNeverRead) {
  TempFolder folder;
  WriteFile(folder / "secret.txt", "SECRET-CONTENT");
  // Four ways to name outside content: an external general entity to a file, one to a network
  // address, an external DTD subset, and a parameter entity. Each must be refused as
  // XmlDeclarations, and the error detail must not contain the file's text, which shows the file
  // was never read.
  for (const std::string& doctype : std::vector<std::string>{
           "<!DOCTYPE song [<!ENTITY x SYSTEM \"file://" + (folder / "secret.txt").string() + "\">]>",
        "<!DOCTYPE song [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>",
        "<!DOCTYPE song SYSTEM \"file://" + (folder / "secret.txt").string() + "\">",
        "<!DOCTYPE song [<!ENTITY % p SYSTEM \"file://" + (folder / "secret.txt").string() + "\"> %p;]>"}) {
    const ReadSongs read = ReadOpenLyrics("<?xml version=\"1.0\"?>" + doctype + kSong);
    ASSERT_TRUE(read.Error) << doctype;
    EXPECT_EQ(read.Error->Problem, SongProblem::XmlDeclarations) << doctype;
    EXPECT_EQ(read.Error->Detail.find("SECRET"), std::string::npos);
  }
}

TEST(HostileXml, UndeclaredEntityIsMalformedAndDeepNestingRefused) {
  // Without a DOCTYPE, &x; is undeclared, so the same song is malformed rather than refused for
  // declarations.
  EXPECT_EQ(ReadOpenLyrics(kSong).Error->Problem, SongProblem::XmlMalformed);
  std::string deep = "<song xmlns=\"http://openlyrics.info/namespace/2009/song\"><lyrics><verse name=\"v1\"><lines>";
  // 200 nested tag elements inside lines must go past the reader's depth limit and give
  // XmlTooDeep.
  for (int i = 0; i < 200; ++i) deep += "<tag name=\"b\">";
  deep += "x";
  for (int i = 0; i < 200; ++i) deep += "</tag>";
  deep += "</lines></verse></lyrics></song>";
  EXPECT_EQ(ReadOpenLyrics(deep).Error->Problem, SongProblem::XmlTooDeep);
}

// The reason a scan gives for one file.
SongProblem ProblemOf(const SourceScan& scan, const fs::path& file) {
  // Matches the refusal by exact path; when no refusal names the file, the test is marked failed
  // and NoTitle is returned.
  for (const SongRefusal& refusal : scan.Refused)
    if (refusal.File == file) return refusal.Error.Problem;
  ADD_FAILURE() << file << " not refused";
  return SongProblem::NoTitle;
}

TEST(HostileFiles, BinaryHugeAndSpecialFilesRefusedOthersTaken) {
  TempFolder folder;
  // A fixed seed makes the noise bytes the same on every run; under a song name they must be
  // refused as NotText.
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  WriteFile(folder / "in" / "noise.cho", noise);
  WriteFile(folder / "in" / "good.cho", "{title: Хорошая}\nстрока\n");
  WriteFile(folder / "in" / "picture.jpg", noise);  // no song name: left out
  {
    // 2 GB without writing them: a sparse file.
    std::ofstream(folder / "in" / "huge.txt").close();
    // off_t{2} << 30 is 2147483648 bytes; truncate extends the empty file to that size without
    // writing data, and the scan must refuse it as TooLarge.
    ASSERT_EQ(::truncate((folder / "in" / "huge.txt").c_str(), off_t{2} << 30), 0);
  }
  // A FIFO opened for reading waits for a writer, so the scan has to refuse it as NotRegularFile
  // without reading it.
  ASSERT_EQ(::mkfifo((folder / "in" / "pipe.xml").c_str(), 0600), 0);
  const SourceScan scan = ScanSongSources({folder / "in"}, SongFormat::Auto);
  // Of five files only good.cho is taken; picture.jpg is neither taken nor refused, leaving three
  // refusals.
  ASSERT_EQ(scan.Songs.size(), 1u);
  EXPECT_EQ(scan.Songs[0].File, folder / "in" / "good.cho");
  EXPECT_EQ(scan.Refused.size(), 3u);
  EXPECT_EQ(ProblemOf(scan, folder / "in" / "noise.cho"), SongProblem::NotText);
  EXPECT_EQ(ProblemOf(scan, folder / "in" / "huge.txt"), SongProblem::TooLarge);
  EXPECT_EQ(ProblemOf(scan, folder / "in" / "pipe.xml"), SongProblem::NotRegularFile);
}

TEST(HostileFiles, FileNamedWithoutASongNameNeedsAFormat) {
  TempFolder folder;
  WriteFile(folder / "song.lyrics", "Т\n\nстрока\n");
  // The extension names no known format, so Auto refuses it as UnknownFormat, while forcing Text
  // reads it as one song.
  EXPECT_EQ(ProblemOf(ScanSongSources({folder / "song.lyrics"}, SongFormat::Auto), folder / "song.lyrics"),
            SongProblem::UnknownFormat);
  EXPECT_EQ(ScanSongSources({folder / "song.lyrics"}, SongFormat::Text).Songs.size(), 1u);
}

TEST(HostileTrees, CyclesFollowedOnceLinksOutOfTheTreeRefused) {
  TempFolder folder;
  WriteFile(folder / "outside" / "secret.cho", "{title: Чужая}\nстрока\n");
  WriteFile(folder / "tree" / "a" / "song.cho", "{title: Своя}\nстрока\n");
  // loop and again lead back into the tree, out leaves it, link.cho points at a file outside and
  // same.cho at a file inside. Exactly one song must come out: the cycles are not read twice,
  // nothing outside is taken, same.cho adds no second copy, and link.cho is refused.
  fs::create_directory_symlink("..", folder / "tree" / "a" / "loop");          // back to the tree
  fs::create_directory_symlink(folder / "tree", folder / "tree" / "again");    // the tree itself
  fs::create_directory_symlink(folder / "outside", folder / "tree" / "out");   // out of it
  fs::create_symlink(folder / "outside" / "secret.cho", folder / "tree" / "link.cho");
  fs::create_symlink(folder / "tree" / "a" / "song.cho", folder / "tree" / "same.cho");  // the same file again
  const SourceScan scan = ScanSongSources({folder / "tree"}, SongFormat::Auto);
  ASSERT_EQ(scan.Songs.size(), 1u);
  EXPECT_EQ(scan.Songs[0].Song.Title, "\xD1\xE2\xEE\xFF");  // "Своя"
  EXPECT_EQ(ProblemOf(scan, folder / "tree" / "link.cho"), SongProblem::NotRegularFile);
}

TEST(HostileTrees, DepthBounded) {
  TempFolder folder;
  fs::path deep = folder / "root";
  // kMaxFolderDepth + 5 nested folders put the deep song below the depth limit; the scan still
  // reads top.cho and reports a single TreeTooDeep refusal.
  for (int i = 0; i < kMaxFolderDepth + 5; ++i) deep /= "d";
  WriteFile(deep / "song.cho", "{title: Глубоко}\nстрока\n");
  WriteFile(folder / "root" / "top.cho", "{title: Сверху}\nстрока\n");
  const SourceScan scan = ScanSongSources({folder / "root"}, SongFormat::Auto);
  ASSERT_EQ(scan.Songs.size(), 1u);
  ASSERT_EQ(scan.Refused.size(), 1u);
  EXPECT_EQ(scan.Refused[0].Error.Problem, SongProblem::TreeTooDeep);
}

TEST(ScanSongSources, CancelFlagStopsBeforeTheNextFile) {
  TempFolder folder;
  for (int i = 0; i < 5; ++i) WriteFile(folder / ("s" + std::to_string(i) + ".cho"), "{title: Т}\nстрока\n");
  std::atomic<bool> cancel = false;
  std::size_t seen = 0;
  // The progress callback is given done and total; total is 5 on every call, so the files are
  // counted before reading begins. Raising the flag at done == 2 must stop the scan before the
  // third file, leaving two songs and Cancelled set.
  const SourceScan scan = ScanSongSources({folder.Path()}, SongFormat::Auto,
                                          {[&](std::size_t done, std::size_t total, const fs::path&) {
                                             EXPECT_EQ(total, 5u);
                                             seen = done;
                                             if (done == 2) cancel = true;
                                           },
                                           &cancel});
  EXPECT_TRUE(scan.Cancelled);
  EXPECT_EQ(seen, 2u);
  EXPECT_EQ(scan.Songs.size(), 2u);
}

}  // namespace
}  // namespace zelvo::songs
