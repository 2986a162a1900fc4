/*
 * Tests SetListStore, which keeps set lists as files in one folder, always offers a favourites
 * list named at construction, and reports a failure instead of overwriting a file changed, removed
 * or unreadable on disk. Each test works in a fresh temporary folder; a second store loaded over
 * the same folder stands for a restart. After the favourites, lists appear by name, not in the
 * order they were added. Replace, Add and Remove return a value that tests false on success and
 * otherwise carries a failure kind.
 */
#include "core/setlist/set_list_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/cp1251.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo::setlist {
namespace {

// Store names are held in windows-1251, so UTF-8 literals are converted first.
std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// Fixes artist and album so only the track differs between texts.
TextRef Text(std::string_view track) { return {W("Ария"), W("Герой"), W(track)}; }

class SetListStoreTest : public ::testing::Test {
 protected:
  // Nested under the temporary folder and absent until a store writes to it.
  std::filesystem::path Folder() const { return folder_ / "zelvo" / "lists"; }
  // EXPECT rather than ASSERT, so an unexpected load failure is recorded yet the store is still
  // returned.
  SetListStore Loaded() {
    SetListStore store(Folder(), W("Избранное"));
    EXPECT_TRUE(store.Load().empty());
    return store;
  }
  std::vector<std::string> Names(const SetListStore& store) const {
    std::vector<std::string> names;
    for (const StoredList& stored : store.Lists()) names.push_back(Cp1251ToUtf8(stored.List.Name));
    return names;
  }

  test::TempFolder folder_;
};

TEST_F(SetListStoreTest, FavouritesExistAtFirstAndListsSurviveARestart) {
  SetListStore store = Loaded();  // no folder yet
  EXPECT_EQ(Names(store), std::vector<std::string>{"Избранное"});
  // Index 0 is the favourites even before any file exists.
  ASSERT_FALSE(store.Replace(0, {W("Избранное"), {Text("Улица")}}));
  ASSERT_FALSE(store.Add({W("вечер"), {Text("А"), Text("Б")}}));
  ASSERT_FALSE(store.Add({W("Банда"), {}}));
  EXPECT_EQ(Names(store), (std::vector<std::string>{"Избранное", "Банда", "вечер"}));

  // A second store over the same folder must see what the first wrote.
  SetListStore again = Loaded();
  EXPECT_EQ(Names(again), Names(store));
  EXPECT_EQ(again.Lists()[2].List.Texts, (std::vector<TextRef>{Text("А"), Text("Б")}));
  // The file holds the name line, then one UTF-8 line per text.
  EXPECT_EQ(test::ReadFile(again.Lists()[2].File), "вечер\nАрия\\Герой\\А\nАрия\\Герой\\Б\n");

  // "ВЕЧЕР" finds the list named "вечер", so this lookup ignores letter case.
  const std::size_t evening = *again.Find(W("ВЕЧЕР"));
  ASSERT_FALSE(again.Remove(evening));
  // Removing index 0 fails and the favourites stay.
  EXPECT_FALSE(again.Remove(0));  // the favourites stay
  EXPECT_EQ(Names(Loaded()), (std::vector<std::string>{"Избранное", "Банда"}));
}

TEST_F(SetListStoreTest, AFileChangedByHandIsReadAgainNotOverwritten) {
  SetListStore store = Loaded();
  ASSERT_FALSE(store.Add({W("Вечер"), {Text("А")}}));
  const std::size_t evening = *store.Find(W("Вечер"));
  const std::filesystem::path file = store.Lists()[evening].File;
  // The edit on disk adds a second text the store has not seen.
  test::WriteFile(file, "Вечер\nАрия\\Герой\\А\nКино\\Звезда\\Солнце\n");

  // The store compares the file with what it last knew, refuses with ChangedOutside, leaves the
  // file alone and takes in the edited contents, so the count below is 2.
  const auto failure = store.Replace(evening, {W("Вечер"), {}});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Kind, StoreFailureKind::ChangedOutside);
  EXPECT_EQ(test::ReadFile(file), "Вечер\nАрия\\Герой\\А\nКино\\Звезда\\Солнце\n");
  EXPECT_EQ(store.Lists()[*store.Find(W("Вечер"))].List.Texts.size(), 2u);  // the hand's change is in view
  // Now that the store follows the file, the next change is written.
  EXPECT_FALSE(store.Replace(*store.Find(W("Вечер")), {W("Вечер"), {Text("Б")}}));
  EXPECT_EQ(test::ReadFile(file), "Вечер\nАрия\\Герой\\Б\n");

  std::filesystem::remove(file);
  // With the file gone, Replace reports RemovedOutside, drops the list and does not write the file
  // again.
  const auto removed = store.Replace(*store.Find(W("Вечер")), {W("Вечер"), {}});
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->Kind, StoreFailureKind::RemovedOutside);
  EXPECT_FALSE(store.Find(W("Вечер")));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SetListStoreTest, AFileWithUnreadableLinesIsNeverRewritten) {
  std::filesystem::create_directories(Folder());
  // The third line has no backslashes and cannot be read.
  const std::string bytes = "Вечер\nАрия\\Герой\\А\nстрока без имён\n";
  test::WriteFile(Folder() / "mine.txt", bytes);
  test::WriteFile(Folder() / "notes.md", "не список");
  SetListStore store = Loaded();
  const std::size_t evening = *store.Find(W("Вечер"));
  // A file with unreadable lines is loaded read only, keeping only its one readable text.
  EXPECT_TRUE(store.Lists()[evening].ReadOnly());
  EXPECT_EQ(store.Lists()[evening].List.Texts.size(), 1u);
  const auto failure = store.Replace(evening, {W("Вечер"), {}});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Kind, StoreFailureKind::ReadOnlyList);
  EXPECT_EQ(test::ReadFile(Folder() / "mine.txt"), bytes);
  // Only the favourites and "Вечер" are lists; the .md file is passed over.
  EXPECT_EQ(store.Lists().size(), 2u);  // "notes.md" is no list
}

TEST_F(SetListStoreTest, AnUnreadableFolderOrFileIsToldAndNothingIsWritten) {
  std::filesystem::create_directories(Folder());
  test::WriteFile(Folder() / "a.txt", "A\n");
  // Opening a FIFO for reading blocks until a writer appears, so the test would hang if Load
  // opened it rather than reporting NotRegularFile; a.txt still loads, giving exactly one failure.
  ASSERT_EQ(::mkfifo((Folder() / "fifo.txt").c_str(), 0600), 0);  // never waited on
  SetListStore store(Folder(), W("Избранное"));
  const std::vector<StoreFailure> failures = store.Load();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Kind, StoreFailureKind::FileUnreadable);
  EXPECT_EQ(failures[0].ReadProblem, FileReadProblem::NotRegularFile);

  // A file where the folder should be: told, and no new list is written over it.
  SetListStore blocked(folder_ / "plain", W("Избранное"));
  // The plain file is written after the store is built and before Load.
  test::WriteFile(folder_ / "plain", "x");
  const std::vector<StoreFailure> folderFailures = blocked.Load();
  ASSERT_EQ(folderFailures.size(), 1u);
  EXPECT_EQ(folderFailures[0].Kind, StoreFailureKind::FolderUnreadable);
  // With a file where the folder should be, adding fails with WriteFailed and the file keeps its
  // single byte.
  const auto failure = blocked.Add({W("Новая"), {}});
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Kind, StoreFailureKind::WriteFailed);
  EXPECT_EQ(test::ReadFile(folder_ / "plain"), "x");
}

}  // namespace
}  // namespace zelvo::setlist
