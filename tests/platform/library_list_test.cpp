/*
 * Tests the recent-library list and the per-library edit-warning flag, each kept in a
 * SettingsStore over a temporary config folder.
 */
#include "platform/settings/library_list.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zelvo {
namespace {

using Paths = std::vector<std::filesystem::path>;

// The list the File menu shows and the start reopens from, as a new run reads it back.
TEST(LibraryListTest, RecentLibrariesAreNewestFirstWithoutRepeatsAndFiveAtMost) {
  test::TempFolder folder;
  const SettingsLocation location{folder.Path() / "config", folder.Path()};
  {
    SettingsStore store(location);
    EXPECT_EQ(ReadRecentLibraries(store), Paths());
    // Seven calls with /b.dat twice: the repeat moves it to the front, and of the six distinct
    // paths only the oldest, /a.dat, falls past five.
    for (const char* name : {"/a.dat", "/b.dat", "/c.dat", "/Мои песни.dat", "/e.dat", "/b.dat", "/f.dat"}) {
      RememberRecentLibrary(store, name);
    }
  }
  // A new store on the same location shows that the list outlives the store that wrote it.
  SettingsStore reread(location);
  EXPECT_EQ(ReadRecentLibraries(reread), Paths({"/f.dat", "/b.dat", "/e.dat", "/Мои песни.dat", "/c.dat"}));
}

TEST(LibraryListTest, UpdateNoticeIsRememberedPerLibrary) {
  test::TempFolder folder;
  SettingsStore store({folder.Path() / "config", folder.Path()});
  EXPECT_FALSE(EditWarningShown(store, "/a.dat"));
  RememberEditWarningShown(store, "/a.dat");
  EXPECT_TRUE(EditWarningShown(store, "/a.dat"));
  EXPECT_FALSE(EditWarningShown(store, "/b.dat"));
}

}  // namespace
}  // namespace zelvo
