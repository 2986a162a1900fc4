#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/temp_files.h"
#include "core/library/archive/pending_file.h"
#include "platform/system/user_library_update.h"
#include "test_support.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Sets the file's times back, past the age at which a temporary file counts as abandoned.
void MakeOld(const fs::path& file) {
  const struct timespec times[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

// What an update of the user's copy killed half way leaves beside it is removed at the next
// start: the unfinished library and temporary files of ours, old enough not to be in use.
// Anything else with a similar name stays: a file of another user's, a link, a folder, a
// file still locked by its writer, a name not of our form.
TEST(UserCopyLeftoversTest, OnlyAbandonedFilesOfOursAreRemoved) {
  test::TempFolder folder;
  const fs::path copy = folder / "zelvo" / "zelvo.dat";
  fs::create_directories(copy.parent_path());
  const fs::path pending = archive_io::PendingPathFor(copy);
  const std::string temporaryName = fs::path(TempFileTemplate(copy)).filename().string();
  const auto temporary = [&](const std::string& random) {
    return copy.parent_path() / (temporaryName.substr(0, temporaryName.size() - 6) + random);
  };
  test::WriteFile(pending, "unfinished library");
  test::WriteFile(temporary("a1b2c3"), "copy killed half way");
  test::WriteFile(temporary("other1"), "another user's");
  fs::create_symlink(folder / "elsewhere", temporary("link01"));
  fs::create_directory(temporary("folder"));
  test::WriteFile(temporary("locked"), "being written");
  test::WriteFile(copy.parent_path() / ".zelvo.dat.zelvo-save-toolong", "not our form");
  for (const char* random : {"a1b2c3", "other1", "link01", "folder", "locked"}) MakeOld(temporary(random));
  MakeOld(copy.parent_path() / ".zelvo.dat.zelvo-save-toolong");
  MakeOld(pending);
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown(temporary("other1").c_str(), kNobody, kNobody), 0);
  }
  const int writer = ::open(temporary("locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  RemoveUserCopyLeftovers(copy);
  ::close(writer);

  EXPECT_FALSE(fs::exists(pending));
  EXPECT_FALSE(fs::exists(temporary("a1b2c3")));
  if (asRoot) {
    EXPECT_TRUE(fs::exists(temporary("other1")));
  }
  EXPECT_TRUE(fs::is_symlink(temporary("link01")));
  EXPECT_TRUE(fs::is_directory(temporary("folder")));
  EXPECT_TRUE(fs::exists(temporary("locked")));
  EXPECT_TRUE(fs::exists(copy.parent_path() / ".zelvo.dat.zelvo-save-toolong"));
}

TEST(UserCopyLeftoversTest, AnotherUsersUnfinishedLibraryStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  test::TempFolder folder;
  const fs::path copy = folder / "zelvo.dat";
  const fs::path pending = archive_io::PendingPathFor(copy);
  test::WriteFile(pending, "someone else's");
  ASSERT_EQ(::chown(pending.c_str(), kNobody, kNobody), 0);
  RemoveUserCopyLeftovers(copy);
  EXPECT_TRUE(fs::exists(pending));
}

}  // namespace
}  // namespace zelvo
