// The new library takes the old one's place as the same file would: reached through a
// symbolic link, the real file is replaced and the link stays; it keeps the old one's
// owner, group and permissions, and a process that may not give it to the old owner is
// refused before anything is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/library/archive/pending_file.h"
#include "core/update/apply_update.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOwner = 12345;
constexpr gid_t kGroup = 12346;
constexpr uid_t kNobody = 65534;

class ReplacedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteArchive(Library(), test::SmallLibrary());
    test::WriteArchive(folder_ / "u.udt", test::UpdateEntries("2024-05-01", "", {{"Images/new.jpg", "cover"}}));
  }

  fs::path Library() const { return folder_ / "real" / "zelvo.dat"; }

  ApplyResult Apply(const fs::path& libraryName) {
    TPAKFile library;
    TPAKFile update;
    if (!library.OpenArchive(libraryName, OpenMode::ReadWrite)) return {};
    return ApplyUpdate(library, update, folder_ / "u.udt", {}, {});
  }

  static struct stat StatOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info;
  }

  test::TempFolder folder_;
};

TEST_F(ReplacedLibraryTest, ThroughALinkTheRealFileIsReplacedAndTheLinkStays) {
  fs::create_directory(folder_ / "program");
  fs::create_symlink(Library(), folder_ / "program" / "zelvo.dat");
  bool seenBeside = false;
  TPAKFile library;
  TPAKFile update;
  ASSERT_TRUE(library.OpenArchive(folder_ / "program" / "zelvo.dat", OpenMode::ReadWrite));
  ApplyCallbacks callbacks;
  callbacks.OnWriteProgress = [&](std::int64_t, std::int64_t) {
    seenBeside = fs::exists(archive_io::PendingPathFor(Library())) &&
                 !fs::exists(archive_io::PendingPathFor(folder_ / "program" / "zelvo.dat"));
  };
  const ApplyResult result = ApplyUpdate(library, update, folder_ / "u.udt", {}, callbacks);
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  EXPECT_TRUE(seenBeside) << "the new library is written beside the real file";
  EXPECT_TRUE(fs::is_symlink(folder_ / "program" / "zelvo.dat"));
  EXPECT_EQ(library.ReadEntry("Images/new.jpg").value_or(""), "cover");
  library.CloseAll();
  TPAKFile real;
  ASSERT_TRUE(real.OpenArchive(Library(), OpenMode::ReadOnly));
  EXPECT_TRUE(real.HasEntry("update/2024-05-01"));
}

TEST_F(ReplacedLibraryTest, NewLibraryKeepsTheOwnerGroupAndPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  ASSERT_EQ(::chown(Library().c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(Library().c_str(), 0640), 0);
  const ApplyResult result = Apply(Library());
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  const struct stat info = StatOf(Library());
  EXPECT_EQ(info.st_uid, kOwner);
  EXPECT_EQ(info.st_gid, kGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A user who may write the library of another user (its folder and file are open to all)
// but may not give files away: the update would take the library from its owner.
TEST_F(ReplacedLibraryTest, ProcessThatCannotKeepTheOwnerIsRefusedBeforeWriting) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  ASSERT_EQ(::chown(Library().c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(Library().c_str(), 0666), 0);
  fs::permissions(folder_.Path(), fs::perms::all);
  fs::permissions(folder_ / "real", fs::perms::all);
  fs::permissions(folder_ / "u.udt", fs::perms::all);
  const std::string before = test::ReadFile(Library());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
    const ApplyResult result = Apply(Library());
    const std::string unchanged = "The library is unchanged.";
    const bool saidOnce = result.Error.find(unchanged) != std::string::npos &&
                          result.Error.find(unchanged) == result.Error.rfind(unchanged);
    ::_exit(result.Status == ApplyStatus::Failed && result.ForeignOwner && saidOnce ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not become another user; 11: not refused as foreign";
  EXPECT_EQ(test::ReadFile(Library()), before);
  EXPECT_EQ(StatOf(Library()).st_uid, kOwner);
  EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(Library())));
}

}  // namespace
}  // namespace zelvo::update
