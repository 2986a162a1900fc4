// Changing a library of one's own: new libraries, texts added, changed and deleted, album
// details, and failures that leave the library as it was.
#include <gtest/gtest.h>

#include "core/app/constants.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/library_open.h"
#include "core/library/catalogue/text_entries.h"
#include "core/library/edit/library_edit.h"
#include "core/library/edit/song_import.h"
#include "../songs/song_cases.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace zelvo::edit {
namespace {
namespace fs = std::filesystem;
using test::MakeSong;
using test::Refrain;
using test::Shown;
using test::Verse;

// The text key used for saving and reading everywhere except the refusal tests, which use "ggggg".
constexpr std::string_view kKey = kDefaultTextKey;

// Names inside the library are in windows-1251, while the test literals are UTF-8.
std::string Cp(const std::string& utf8) { return Utf8ToCp1251(utf8); }

// Each test gets a newly created library in its own temporary folder, opened read-write. A failed
// assertion in SetUp stops the test.
class NewLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateLibrary(file_).Succeeded());
    ASSERT_TRUE(library_.OpenArchive(file_, OpenMode::ReadWrite));
  }

  Lines Entry(const std::string& utf8Name) const { return ReadPlainEntry(library_, Cp(utf8Name)).value_or(Lines{"<none>"}); }
  Lines Score() const { return Entry("score"); }
  // With no place given, the song is added as a new text. With a place, it replaces the text found
  // there.
  EditResult Save(const songs::Song& song, std::optional<TrackPlace> replacing = std::nullopt) {
    return SaveSong(library_, kKey, replacing, song);
  }
  TrackPlace Place(const std::string& artist, const std::string& album, const std::string& track) const {
    return {Cp(artist), Cp(album), Cp(track)};
  }

  test::TempFolder folder_;
  // Declared after folder_, so folder_ already exists when this path is formed.
  fs::path file_ = folder_ / "zelvo.dat";
  TPAKFile library_;
};

TEST_F(NewLibrary, OpensAsALibraryWithItsWelcomePageAndNothingElse) {
  TPAKFile reopened;
  const LibraryOpenResult opened = OpenLibraryArchive(reopened, folder_.Path(), "zelvo.dat", OpenMode::ReadOnly);
  EXPECT_TRUE(opened.Opened()) << opened.Message;
  EXPECT_EQ(Score(), (Lines{"0", "0", "0"}));
  EXPECT_NE(Cp1251ToUtf8(JoinLines(Entry("Text/info"))).find("Добро пожаловать"), std::string::npos);
  // The three entries are version, score and the welcome page.
  EXPECT_EQ(library_.EntryCount(), 3);
}

TEST_F(NewLibrary, ExistingFileNeverReplaced) {
  test::WriteFile(folder_ / "other.dat", "mine");
  const EditResult result = CreateLibrary(folder_ / "other.dat");
  EXPECT_EQ(result.Failure, EditFailure::Exists);
  EXPECT_EQ(test::ReadFile(folder_ / "other.dat"), "mine");
  EXPECT_EQ(CreateLibrary(file_).Failure, EditFailure::Exists);
}

// Saving one song writes the scrambled track with its markers, an album info entry of artist,
// album, "-" and "not_image", a list entry with the title, and a score of one artist, one album
// and one text.
TEST_F(NewLibrary, SongBecomesTrackListInfoAndScore) {
  const songs::Song song = MakeSong("Калинка", {"Слова: народные"}, {Verse({"куплет"}), Refrain({"припев"}, true)},
                                    "Народный хор", "Песни");
  const EditResult result = Save(song);
  ASSERT_TRUE(result.Succeeded()) << result.Error;
  ASSERT_EQ(result.Saved.size(), 1u);
  EXPECT_EQ(result.Saved[0], Place("Народный хор", "Песни", "Калинка"));
  EXPECT_EQ(ReadTrackLines(library_, Cp("Text/Народный хор/Песни/Калинка.zelvo"), kKey),
            (Lines{"[title]", Cp("Калинка"), "[/title]", "[info]", Cp("Слова: народные"), "[/info]", "", Cp("куплет"),
                   "[pr]", Cp("припев"), "[/pr]"}));
  EXPECT_EQ(Entry("Text/Народный хор/Песни/info"), (Lines{Cp("Народный хор"), Cp("Песни"), "-", "not_image"}));
  EXPECT_EQ(Entry("Text/Народный хор/Песни/list"), (Lines{Cp("Калинка")}));
  EXPECT_EQ(Score(), (Lines{"1", "1", "1"}));
  EXPECT_EQ(Shown(*LoadSong(library_, kKey, result.Saved[0])), Shown(song));
}

// Names are matched without regard to case. The second title gets " (2)", and the folder spelling
// from the first save is kept.
TEST_F(NewLibrary, SameTitleNumberedAndFolderSpellingKept) {
  ASSERT_TRUE(Save(MakeSong("Песня", {}, {Verse({"а"})}, "Хор", "Альбом")).Succeeded());
  const EditResult second = Save(MakeSong("песня", {}, {Verse({"б"})}, "ХОР", "альбом"));
  ASSERT_TRUE(second.Succeeded()) << second.Error;
  EXPECT_EQ(second.Saved[0], Place("Хор", "Альбом", "песня (2)"));
  EXPECT_EQ(Entry("Text/Хор/Альбом/list"), (Lines{Cp("Песня"), Cp("песня (2)")}));
  EXPECT_EQ(Score(), (Lines{"1", "1", "2"}));
}

TEST_F(NewLibrary, SongWithoutArtistOrAlbumGoesToTheUnknownOnes) {
  const EditResult result = Save(MakeSong("Т", {}, {Verse({"а"})}));
  ASSERT_TRUE(result.Succeeded());
  EXPECT_EQ(result.Saved[0], Place("Неизвестный исполнитель", "Неизвестный", "Т"));
}

// Replacing a text keeps its place. A new title renames it in the list at the same position, and
// the old entry is deleted.
TEST_F(NewLibrary, ChangedTextKeepsItsPlaceNewTitleRenamesInTheList) {
  for (const char* title : {"Первая", "Вторая", "Третья"})
    ASSERT_TRUE(Save(MakeSong(title, {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  const EditResult same = Save(MakeSong("Вторая", {"новое"}, {Verse({"б"})}, "А", "Б"), Place("А", "Б", "Вторая"));
  ASSERT_TRUE(same.Succeeded()) << same.Error;
  EXPECT_EQ(same.Saved[0], Place("А", "Б", "Вторая"));
  EXPECT_EQ(LoadSong(library_, kKey, same.Saved[0])->Info, (Lines{Cp("новое")}));
  const EditResult renamed = Save(MakeSong("Другая", {}, {Verse({"в"})}, "А", "Б"), Place("А", "Б", "Вторая"));
  ASSERT_TRUE(renamed.Succeeded()) << renamed.Error;
  EXPECT_EQ(Entry("Text/А/Б/list"), (Lines{Cp("Первая"), Cp("Другая"), Cp("Третья")}));
  EXPECT_FALSE(library_.HasEntry(Cp("Text/А/Б/Вторая.zelvo")));
  EXPECT_EQ(Score(), (Lines{"1", "1", "3"}));
}

// Moving the only text of an album removes that album's info and list entries, so the score still
// counts one album.
TEST_F(NewLibrary, TextMovedToAnotherAlbumTakesItsFolderAlongWhenLast) {
  ASSERT_TRUE(Save(MakeSong("Т", {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  const EditResult moved = Save(MakeSong("Т", {}, {Verse({"а"})}, "А", "В"), Place("А", "Б", "Т"));
  ASSERT_TRUE(moved.Succeeded()) << moved.Error;
  EXPECT_EQ(moved.Saved[0], Place("А", "В", "Т"));
  EXPECT_FALSE(library_.HasEntry(Cp("Text/А/Б/info")));
  EXPECT_FALSE(library_.HasEntry(Cp("Text/А/Б/list")));
  EXPECT_EQ(Score(), (Lines{"1", "1", "1"}));
}

// Deleting the last text removes its album and artist, leaving the three entries of a new library.
// Deleting the same text again fails with NotFound.
TEST_F(NewLibrary, DeletedTextLeavesItsListAndLastOneItsAlbum) {
  ASSERT_TRUE(Save(MakeSong("Раз", {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  ASSERT_TRUE(Save(MakeSong("Два", {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  ASSERT_TRUE(DeleteSong(library_, kKey, Place("А", "Б", "Раз")).Succeeded());
  EXPECT_EQ(Entry("Text/А/Б/list"), (Lines{Cp("Два")}));
  ASSERT_TRUE(DeleteSong(library_, kKey, Place("А", "Б", "Два")).Succeeded());
  EXPECT_EQ(library_.EntryCount(), 3);  // version, score, welcome page
  EXPECT_EQ(Score(), (Lines{"0", "0", "0"}));
  EXPECT_EQ(DeleteSong(library_, kKey, Place("А", "Б", "Два")).Failure, EditFailure::NotFound);
}

TEST_F(NewLibrary, AlbumDetailsWrittenAndReadBack) {
  ASSERT_TRUE(Save(MakeSong("Т", {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  const AlbumDetails details{Cp("Ансамбль"), Cp("Лучшее"), "1999", "not_image", {Cp("Описание"), "", Cp("ещё")}};
  ASSERT_TRUE(SaveAlbumDetails(library_, Cp("А"), Cp("Б"), details).Succeeded());
  EXPECT_EQ(LoadAlbumDetails(library_, Cp("А"), Cp("Б")), details);
  // Saved album details take over the artist name that is shown, in place of the folder name.
  EXPECT_EQ(LoadSong(library_, kKey, Place("А", "Б", "Т"))->Artist, Cp("Ансамбль"));
  EXPECT_EQ(SaveAlbumDetails(library_, Cp("А"), Cp("Нет"), details).Failure, EditFailure::NotFound);
}

// Three kinds of refusal must each leave the file's bytes exactly as they were: a character that
// cannot be stored, an unknown place to replace, and a library held open by another reader.
TEST_F(NewLibrary, RefusedChangesLeaveTheLibraryAsItWas) {
  ASSERT_TRUE(Save(MakeSong("Т", {}, {Verse({"а"})}, "А", "Б")).Succeeded());
  const std::string before = test::ReadFile(file_);
  // With the key "ggggg" the character ¦ would be stored as CR, and nothing else stands for it.
  const EditResult unstorable = SaveSong(library_, "ggggg", std::nullopt, MakeSong("Х", {}, {Verse({"x\xC2\xA6"})}));
  EXPECT_EQ(unstorable.Failure, EditFailure::Unstorable);
  ASSERT_TRUE(unstorable.TextError);
  EXPECT_EQ(unstorable.TextError->Line, 7);
  EXPECT_EQ(Save(MakeSong("Т", {}, {Verse({"б"})}), Place("А", "Б", "Нет")).Failure, EditFailure::NotFound);
  {
    TPAKFile reader;  // another reader holds the library open
    ASSERT_TRUE(reader.OpenArchive(file_, OpenMode::ReadOnly));
    EXPECT_EQ(Save(MakeSong("Н", {}, {Verse({"в"})})).Failure, EditFailure::InUse);
  }
  EXPECT_EQ(test::ReadFile(file_), before);
}

// Fifty songs are written in one import. The song whose title cannot be stored under "ggggg" is
// reported with its file name and KeyCollision, and the other 49 go into the given artist and
// album.
TEST_F(NewLibrary, ImportWritesOnceAndReportsRefusals) {
  std::vector<songs::SourceSong> songs;
  for (int i = 0; i < 50; ++i) songs.push_back({"f" + std::to_string(i), MakeSong("Песня " + std::to_string(i), {}, {Verse({"а"})})});
  songs[7].Song.Title = "\xA6";  // a character this test's key stores as CR, and nothing else stands for it
  const ImportResult result = ImportSongs(library_, "ggggg", songs, {Cp("Группа"), Cp("Диск")});
  ASSERT_TRUE(result.Write.Succeeded()) << result.Write.Error;
  EXPECT_EQ(result.Added, 49u);
  ASSERT_EQ(result.Refused.size(), 1u);
  EXPECT_EQ(result.Refused[0].File, "f7");
  EXPECT_EQ(result.Refused[0].Error.Problem, songs::SongProblem::KeyCollision);
  EXPECT_EQ(Score(), (Lines{"1", "1", "49"}));
  EXPECT_EQ(Entry("Text/Группа/Диск/list").size(), 49u);
}

// The cancel flag is raised after the third song. Nothing is written, so the library is written
// only after every song has been processed.
TEST_F(NewLibrary, CancelledImportWritesNothing) {
  const std::string before = test::ReadFile(file_);
  std::atomic<bool> cancel = false;
  const std::vector<songs::SourceSong> songs(5, {"f", MakeSong("Т", {}, {Verse({"а"})})});
  ImportCallbacks callbacks;
  callbacks.Cancel = &cancel;
  callbacks.OnSong = [&](std::size_t done, std::size_t) { cancel = done == 3; };
  const ImportResult result = ImportSongs(library_, kKey, songs, {}, callbacks);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Added, 0u);
  EXPECT_EQ(test::ReadFile(file_), before);
}

TEST(FullDisk, LibraryUnchangedAndTheReasonSaid) {
  test::TempFolder folder;
  test::SmallDisk disk(folder / "disk");
  // Mounting the small file system needs root, so without it the test is skipped rather than
  // failed.
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path file = folder / "disk" / "zelvo.dat";
  ASSERT_TRUE(CreateLibrary(file).Succeeded());
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(file, OpenMode::ReadWrite));
  const std::string before = test::ReadFile(file);
  disk.Fill(4096);
  std::vector<songs::SourceSong> songs;
  for (int i = 0; i < 100; ++i)
    songs.push_back({"f", MakeSong("Песня " + std::to_string(i), {}, {Verse(std::vector<std::string>(20, "строка песни"))})});
  // One hundred songs of twenty lines each are imported onto the filled disk. The write must fail
  // with NoSpace, add nothing and leave the file unchanged.
  const ImportResult result = ImportSongs(library, kKey, songs, {});
  EXPECT_EQ(result.Write.Failure, EditFailure::NoSpace) << result.Write.Error;
  EXPECT_EQ(result.Added, 0u);
  EXPECT_EQ(test::ReadFile(file), before);
}

}  // namespace
}  // namespace zelvo::edit
