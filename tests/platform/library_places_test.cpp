#include "platform/system/library_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ordinary_user.h"
#include "test_support.h"

namespace zelvo {
namespace {

using test::TempFolder;
using test::WriteFile;

// A program folder, a user's data folder and two system data folders, each of which may
// hold a library; the search must take the first in its order and say where it looked.
class LibraryPlacesTest : public ::testing::Test {
 protected:
  LibraryPlaces Places(std::optional<std::filesystem::path> commandLineFile = std::nullopt,
                       std::optional<std::filesystem::path> rememberedFile = std::nullopt) const {
    return LibraryPlaces{std::move(commandLineFile), folder_ / "program", folder_ / "home-data",
                         {folder_ / "local-share", folder_ / "share"}, std::move(rememberedFile)};
  }
  std::filesystem::path Program() const { return folder_ / "program" / "zelvo.dat"; }
  std::filesystem::path User() const { return folder_ / "home-data" / "zelvo" / "zelvo.dat"; }
  std::filesystem::path LocalSystem() const { return folder_ / "local-share" / "zelvo" / "zelvo.dat"; }
  std::filesystem::path System() const { return folder_ / "share" / "zelvo" / "zelvo.dat"; }
  std::filesystem::path Named() const { return folder_ / "elsewhere" / "my library.dat"; }
  std::filesystem::path Own() const { return folder_ / "songs" / "Мои песни.dat"; }

  TempFolder folder_;
};

TEST_F(LibraryPlacesTest, FirstLibraryInTheOrderIsTakenAndThePlacesLookedAtAreKept) {
  using Files = std::vector<std::filesystem::path>;
  const struct {
    const char* what;
    Files present;
    bool named;  // -library[path] names Named()
    std::optional<std::filesystem::path> remembered;  // the library the program last had
    std::optional<std::filesystem::path> found;
    std::optional<LibraryPlace> place;
    Files lookedAt;
  } cases[] = {
      {"beside the executable, before every other",
       {Program(), User(), System()}, false, {}, Program(), LibraryPlace::Executable, {Program()}},
      {"the library last opened, before the standard places",
       {Own(), Program()}, false, Own(), Own(), LibraryPlace::Remembered, {Own()}},
      {"the library last opened is gone: the standard places",
       {Program()}, false, Own(), Program(), LibraryPlace::Executable, {Own(), Program()}},
      {"the library last opened was a standard one: their order",
       {Program(), User()}, false, User(), Program(), LibraryPlace::Executable, {Program()}},
      {"the command line wins over the library last opened",
       {Named(), Own()}, true, Own(), Named(), LibraryPlace::CommandLine, {Named()}},
      {"the user's copy, before the system's",
       {User(), LocalSystem(), System()}, false, {}, User(), LibraryPlace::UserData, {Program(), User()}},
      {"the system's, in the order of the data folders",
       {LocalSystem(), System()}, false, {}, LocalSystem(), LibraryPlace::SystemData, {Program(), User(), LocalSystem()}},
      {"the last system data folder",
       {System()}, false, {}, System(), LibraryPlace::SystemData, {Program(), User(), LocalSystem(), System()}},
      {"the file the command line names, before every other",
       {Named(), Program(), User()}, true, {}, Named(), LibraryPlace::CommandLine, {Named()}},
      {"a named file that is missing: no other is taken",
       {Program(), User(), System()}, true, {}, std::nullopt, std::nullopt, {Named()}},
      {"none found", {}, false, {}, std::nullopt, std::nullopt, {Program(), User(), LocalSystem(), System()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    for (const auto& file : c.present) {
      std::filesystem::create_directories(file.parent_path());
      WriteFile(file, "ZELVO");
    }
    const LibrarySearch search = FindLibrary(Places(c.named ? std::optional(Named()) : std::nullopt, c.remembered));
    EXPECT_EQ(search.LookedAt, c.lookedAt);
    ASSERT_EQ(search.Found.has_value(), c.found.has_value());
    if (!c.found) continue;
    EXPECT_EQ(search.Found->File, *c.found);
    EXPECT_EQ(search.Found->Place, *c.place);
  }
}

// A folder install shared by several users: its library is only read, and the user's copy
// (where its updates go) comes before it; the system's folders are not looked at then.
TEST_F(LibraryPlacesTest, UsersCopyComesBeforeALibraryBesideTheProgramTheUserMayNotWrite) {
  for (const auto& file : {Program(), User(), System()}) {
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, "ZELVO");
  }
  for (const auto& folder : {folder_.Path(), Program().parent_path(), User().parent_path().parent_path(),
                             User().parent_path(), System().parent_path().parent_path(), System().parent_path()}) {
    ::chmod(folder.c_str(), 0755);
  }
  ::chmod(Program().c_str(), 0444);
  // What the ordinary user finds: 1 the program's library, 2 the user's copy, 3 the system's;
  // times ten how many places were looked at.
  const auto found = [this] {
    return test::AsOrdinaryUser([this] {
      const LibrarySearch search = FindLibrary(Places());
      const int which = !search.Found                       ? 0
                        : search.Found->File == Program() ? 1
                        : search.Found->File == User()    ? 2
                                                          : 3;
      return which + 10 * static_cast<int>(search.LookedAt.size());
    });
  };
  EXPECT_EQ(found(), 22);
  std::filesystem::remove(User());
  EXPECT_EQ(found(), 21);

  // A library the user may write is the user's own, wherever it lies.
  ::chmod(Program().c_str(), 0666);
  EXPECT_EQ(found(), 11);
  EXPECT_FALSE(IsSharedLibrary({Program(), LibraryPlace::Executable}));
}

TEST_F(LibraryPlacesTest, UserCopyLiesInTheUsersDataFolder) { EXPECT_EQ(Places().UserLibraryFile(), User()); }

}  // namespace
}  // namespace zelvo
