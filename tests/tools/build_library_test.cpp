// zelvo-pack build-library on a tiny source tree, read back with the program's own archive
// and text-entry readers.
#include <gtest/gtest.h>

#include <functional>

#include "core/app/constants.h"
#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;

// The source lines of one track in UTF-8, with markup tags and characters such as —, «», …, № and
// Ё that exist in windows-1251.
const std::vector<std::string> kTrackLines = {
    "[title]", "Песня — первая", "[/title]", "[info]", "Слова: А. С. Пушкин", "[/info]", "",
    "Первый куплет «в кавычках»,", "ещё строка… №1", "", "[pr]", "Припев, Ё и ё", "[/pr]"};

// A zero byte and a CRLF show that a binary file is copied unchanged. The length 13 keeps the
// string from ending at the zero.
const std::string kPicture("\xFF\xD8\xFFpicture\0\r\n", 13);
const std::string kSmallCover = "\xFF\xD8\xFFsmall";
// The split literal ends the hex escape, which would otherwise swallow the hex digit "b" of "big".
const std::string kBigCover = "\xFF\xD8\xFF" "big";

// Every line, the last one included, ends in "\n".
std::string Utf8File(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Expected entry lines, converted to windows-1251 to compare with what the archive holds.
Lines Cp1251Lines(const std::vector<std::string>& utf8) {
  Lines lines;
  for (const std::string& line : utf8) lines.push_back(Utf8ToCp1251(line));
  return lines;
}

std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

class BuildLibrary : public ::testing::Test {
 protected:
  void SetUp() override { Plant(dir_.Path() / "first"); }

  // Writes a fresh source tree below `root` and makes it the one that Build uses.
  void Plant(const fs::path& root) {
    // Changing root_ moves Source() and Out() with it, so a test can plant a second, independent
    // tree.
    root_ = root;
    WriteFile(Source() / "welcome.html", "<p class=\"Style_1\">Привет</p>\n<a href=\"read_license\">x</a>\n");
    WriteFile(ArtistDir() / "info.html", "<p class=\"heading\">Артист</p>\r\n<img src=\"zelvo_img.jpg\">\r\n");
    WriteFile(ArtistDir() / "picture.jpg", kPicture);
    // The fourth line names the cover, which is looked up in covers/.
    WriteFile(AlbumDir() / "album.txt", "Артист\nАльбом\n2001\ncover.jpg\nОписание\nв две строки\n");
    WriteFile(AlbumDir() / "list.txt", "-- Часть 1 --\n01. Песня\n-- Часть 2 --\n02. Вторая\n");
    WriteFile(TrackFile(), Utf8File(kTrackLines));
    WriteFile(AlbumDir() / "02. Вторая.txt", Utf8File({"[title]", "Вторая", "[/title]", "[info]", "[/info]", "", "Текст"}));
    WriteFile(Source() / "covers" / "cover.jpg", kSmallCover);
    WriteFile(Source() / "covers" / "big" / "cover.jpg", kBigCover);
  }

  fs::path Source() const { return root_ / "src"; }
  fs::path ArtistDir() const { return Source() / "artists" / "Артист"; }
  fs::path AlbumDir() const { return ArtistDir() / "Альбом"; }
  fs::path TrackFile() const { return AlbumDir() / "01. Песня.txt"; }
  std::string Out() const { return (root_ / "out" / "zelvo.dat").string(); }

  // Extra arguments follow the source and output paths. The out folder is created here, although
  // build-library creates a missing one itself.
  PackRun Build(const std::vector<std::string>& extra = {}) const {
    fs::create_directories(root_ / "out");
    std::vector<std::string> args = {"build-library", Source().string(), Out()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunPack(args);
  }

  TempFolder dir_;
  fs::path root_;
};

// A missing entry records a test failure and yields no lines, so the test can go on.
Lines PlainEntry(const TPAKFile& archive, const std::string& name) {
  const auto bytes = archive.ReadEntry(Cp(name));
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes ? SplitLines(*bytes) : Lines{};
}

TEST_F(BuildLibrary, WritesEveryEntryOfTheLayout) {
  const PackRun run = Build();
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(RunPack({"verify", Out()}).Code, 0);

  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(Out(), OpenMode::ReadOnly));
  // version and score end their lines in CRLF. welcome.html becomes Text/info, converted to
  // windows-1251 with its LF endings turned into CRLF.
  EXPECT_EQ(*archive.ReadEntry("version"), "2.1\r\n");
  EXPECT_EQ(*archive.ReadEntry("score"), "1\r\n1\r\n2\r\n");
  EXPECT_EQ(*archive.ReadEntry("Text/info"), Cp("<p class=\"Style_1\">Привет</p>\r\n<a href=\"read_license\">x</a>\r\n"));
  EXPECT_EQ(PlainEntry(archive, "Text/Артист/info"), Cp1251Lines({"<p class=\"heading\">Артист</p>", "<img src=\"zelvo_img.jpg\">"}));
  // The artist's picture is stored byte for byte under the name zelvo_img.
  EXPECT_EQ(*archive.ReadEntry(Cp("Text/Артист/zelvo_img")), kPicture);
  EXPECT_EQ(PlainEntry(archive, "Text/Артист/Альбом/info"),
            Cp1251Lines({"Артист", "Альбом", "2001", "cover.jpg", "Описание", "в две строки"}));
  EXPECT_EQ(PlainEntry(archive, "Text/Артист/Альбом/list"),
            Cp1251Lines({"-- Часть 1 --", "01. Песня", "-- Часть 2 --", "02. Вторая"}));
  // covers/cover.jpg goes to Images/ and covers/big/ to Images/Big/.
  EXPECT_EQ(*archive.ReadEntry("Images/cover.jpg"), kSmallCover);
  EXPECT_EQ(*archive.ReadEntry("Images/Big/cover.jpg"), kBigCover);
  // The album's track files are listed without ".txt", in order.
  EXPECT_EQ(ListArchiveDir(archive, Cp("Text/Артист/Альбом"), "file"), Cp1251Lines({"01. Песня", "02. Вторая"}));

  // The track is stored scrambled under ".zelvo". Descrambled with the default key, and without
  // the by-product line, it gives the source lines again.
  const auto track = ReadScrambledEntry(archive, Cp("Text/Артист/Альбом/01. Песня.zelvo"), kDefaultTextKey);
  ASSERT_TRUE(track.has_value());
  EXPECT_EQ(DropByProductLine(*track), Cp1251Lines(kTrackLines));
  const std::string stored = *archive.ReadEntry(Cp("Text/Артист/Альбом/01. Песня.zelvo"));
  // The stored bytes hold no zero, CR or LF; the build refuses a track that would scramble into
  // one of them.
  EXPECT_EQ(stored.find_first_of(std::string("\0\r\n", 3)), std::string::npos);
}

TEST_F(BuildLibrary, AnotherKeyScramblesTheTextsWithThatKey) {
  ASSERT_EQ(Build({"--key", "acdfg"}).Code, 0);
  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(Out(), OpenMode::ReadOnly));
  const std::string name = Cp("Text/Артист/Альбом/01. Песня.zelvo");
  EXPECT_EQ(DropByProductLine(*ReadScrambledEntry(archive, name, "acdfg")), Cp1251Lines(kTrackLines));
  // The default key does not give the text back, so the stored bytes depend on the key given.
  EXPECT_NE(DropByProductLine(*ReadScrambledEntry(archive, name, kDefaultTextKey)), Cp1251Lines(kTrackLines));

  // cat can descramble with a chosen key and print the text as UTF-8.
  const PackRun cat = RunPack({"cat", Out(), "Text/Артист/Альбом/01. Песня.zelvo", "--descramble", "--key", "acdfg", "--utf8"});
  EXPECT_EQ(cat.Code, 0);
  EXPECT_EQ(cat.Out, JoinLines(kTrackLines));
}

// An empty key and a key with a control byte are usage errors (exit 2), and no output is written.
TEST_F(BuildLibrary, RefusesKeysTheReaderCannotUse) {
  for (const std::string key : {"", "ab\x01"}) {
    const PackRun run = Build({"--key", key});
    EXPECT_EQ(run.Code, 2) << key;
    EXPECT_FALSE(fs::exists(Out())) << key;
  }
}

// The character that, put first on the 0-based line `line` of the track, is scrambled into
// `stored` with the key: the byte at 1-based position i takes key byte i mod key length.
std::string CharStoredAs(char stored, std::size_t line, std::string_view key) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < line; ++i) offset += Utf8ToCp1251(kTrackLines[i]).size() + 2;
  // Subtracting the key byte undoes the scrambling's addition; char arithmetic wraps modulo 256.
  const char plain = static_cast<char>(stored - key[(offset + 1) % key.size()]);
  return Cp1251ToUtf8(std::string(1, plain));
}

std::vector<std::string> TrackWith(std::size_t line, const std::string& prefix) {
  std::vector<std::string> lines = kTrackLines;
  lines[line] = prefix + lines[line];
  return lines;
}

// Every refusal names the file (and the line, where there is one) and leaves no output.
TEST_F(BuildLibrary, RefusesWhatTheLibraryCannotHold) {
  struct Case {
    std::string What;
    std::function<void()> Damage;
    std::string Message;
  };
  // Messages give the file and a 1-based line, so a damage at index 7 of kTrackLines is reported
  // as ":8:".
  const std::string track = "01. Песня.txt";
  // For the 120-byte case, "Text/Артист/" is 12 bytes, the folder 92, "/" 1, and "01. Песня.zelvo"
  // 15, which makes 120 in windows-1251.
  const std::vector<Case> cases = {
      {"scrambled CR", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(7, CharStoredAs('\r', 7, kDefaultTextKey)))); },
       track + ":8: character"},
      {"scrambled LF", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(8, CharStoredAs('\n', 8, kDefaultTextKey)))); },
       track + ":9: character"},
      {"scrambled zero", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(11, CharStoredAs('\0', 11, kDefaultTextKey)))); },
       track + ":12: character"},
      {"text outside windows-1251", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(9, "ноты ♫"))); },
       track + ":10: character \"♫\" does not fit windows-1251"},
      {"malformed UTF-8", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(4, "\xC3("))); }, track + ":5: character byte 0xC3"},
      {"zero byte in a text", [&] { WriteFile(TrackFile(), Utf8File(TrackWith(2, std::string(1, '\0')))); },
       track + ":3: holds a zero byte"},
      {"folder name outside windows-1251", [&] { fs::rename(AlbumDir(), ArtistDir() / "Альбом ♫"); },
       "Альбом ♫: name holds \"♫\""},
      {"entry name of 120 bytes", [&] { fs::rename(AlbumDir(), ArtistDir() / std::string(92, 'a')); },
       "01. Песня.zelvo\" is 120 bytes in windows-1251, at most 119 fit"},
      {"list line without a track", [&] { WriteFile(AlbumDir() / "list.txt", "01. Песня\n02. Вторая\n03. Нет\n"); },
       "list.txt:3: no track named \"03. Нет\""},
      {"track missing from the list", [&] { WriteFile(AlbumDir() / "list.txt", "01. Песня\n"); }, "\"02. Вторая\" is not listed"},
      {"cover that is no JPEG", [&] { WriteFile(Source() / "covers" / "big" / "cover.jpg", "\x89PNG"); },
       "big/cover.jpg: not a JPEG picture"},
      {"missing cover", [&] { fs::remove(Source() / "covers" / "cover.jpg"); }, "album.txt:4: no cover file covers/cover.jpg"},
      {"year that is no year", [&] { WriteFile(AlbumDir() / "album.txt", "А\nБ\n20-01\nnot_image\n"); }, "album.txt:3"},
      {"track without its markup", [&] { WriteFile(TrackFile(), "Просто текст\n"); }, track + ":1: expected \"[title]\""},
      {"a track named with a backslash", [&] { WriteFile(AlbumDir() / "x\\01. Песня.txt", Utf8File(kTrackLines)); },
       "cannot be stored: the name holds a backslash"},
      {"a track named with a colon", [&] { WriteFile(AlbumDir() / "c:x.txt", Utf8File(kTrackLines)); },
       "cannot be stored: the name holds a colon"},
      {"an album named with a line break", [&] { fs::rename(AlbumDir(), ArtistDir() / "A\nB"); },
       "cannot be stored: the name holds a control character"},
      {"names equal but for case", [&] { WriteFile(AlbumDir() / "01. ПЕСНЯ.txt", Utf8File(kTrackLines)); }, "exists already"},
      {"track named like the album's list", [&] { WriteFile(AlbumDir() / "List.txt", Utf8File(kTrackLines)); },
       "cannot be named \"list\""},
  };
  // Each case damages its own fresh tree, case<i>, so no earlier damage is present, and the failed
  // build must leave no output.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Plant(dir_.Path() / ("case" + std::to_string(i)));
    c.Damage();
    const PackRun run = Build();
    EXPECT_EQ(run.Code, 1) << c.What;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
    EXPECT_FALSE(fs::exists(Out())) << c.What;
  }
}

// A track list as people write it: blank lines, names copied with the file's ".txt".
TEST_F(BuildLibrary, TrackListIgnoresBlankLinesAndAcceptsFileNames) {
  // Blank and whitespace-only lines are dropped, and a ".txt" copied from the file name is
  // stripped in the stored list.
  WriteFile(AlbumDir() / "list.txt", "\n-- Часть 1 --\n01. Песня.txt\n\n  \n02. Вторая\n\n");
  ASSERT_EQ(Build().Code, 0);
  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(Out(), OpenMode::ReadOnly));
  EXPECT_EQ(PlainEntry(archive, "Text/Артист/Альбом/list"), Cp1251Lines({"-- Часть 1 --", "01. Песня", "02. Вторая"}));
}

// The README's own example writes to a folder that a fresh clone does not have.
TEST_F(BuildLibrary, CreatesTheOutputFolderAndNamesAMissingSourceAsGiven) {
  // Two missing folders above the output, which build-library must create itself.
  const std::string out = (root_ / "new" / "deeper" / "zelvo.dat").string();
  const PackRun run = RunPack({"build-library", Source().string(), out});
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(RunPack({"verify", out}).Code, 0);

  const std::string missing = (root_ / "nowhere").string();
  // The message names the source path as it was given.
  const PackRun none = RunPack({"build-library", missing, Out()});
  EXPECT_EQ(none.Code, 1);
  EXPECT_NE(none.Err.find(missing + ": no such folder"), std::string::npos) << none.Err;
}

// The library in use by the program is not replaced under it.
TEST_F(BuildLibrary, RefusesToReplaceALibraryInUse) {
  // The archive is held open read-write by this test process while zelvo-pack runs as a separate
  // process. The rebuild must exit 1 and leave the file unchanged.
  ASSERT_EQ(Build().Code, 0);
  const std::string before = ReadFile(Out());
  TPAKFile held;
  ASSERT_TRUE(held.OpenArchive(Out(), OpenMode::ReadWrite));
  WriteFile(TrackFile(), Utf8File(TrackWith(9, "другой текст")));
  const PackRun run = Build();
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("in use by another process"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadFile(Out()), before);
}

// The ♫ does not fit windows-1251, so the build fails. The earlier library stays unchanged, and
// the out folder still holds that one file and nothing else.
TEST_F(BuildLibrary, AFailedBuildKeepsTheEarlierLibrary) {
  ASSERT_EQ(Build().Code, 0);
  const std::string before = ReadFile(Out());
  WriteFile(TrackFile(), Utf8File(TrackWith(9, "♫")));
  EXPECT_EQ(Build().Code, 1);
  EXPECT_EQ(ReadFile(Out()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "out"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zelvo::testing
