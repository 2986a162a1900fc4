// An update of a library that this user may only read goes into the user's own copy, written
// in one pass as the update's result: the shared file stays as it was, and the room needed is
// the new library's alone. Short of that room, nothing is left behind.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include "core/library/archive/pending_file.h"
#include "core/update/apply_update.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;

// Makes the library some megabytes long, so that the room it needs is told apart clearly.
constexpr std::size_t kLargeCover = std::size_t{3} << 20;

class UserCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<test::ArchiveEntry> entries = test::SmallLibrary();
    entries.push_back({"Images/Big/large.jpg", std::string(kLargeCover, 'L')});
    test::WriteArchive(Shared(), entries);
    ::chmod(Shared().c_str(), 0444);
    shared_ = test::ReadFile(Shared());
    test::WriteArchive(folder_ / "u.udt", test::UpdateEntries("2024-05-01", "", {{"Images/new.jpg", "cover"}}));
    fs::create_directory(folder_ / "home");
  }

  void TearDown() override {
    if (mounted_) ::umount2((folder_ / "home").c_str(), MNT_DETACH);
  }

  fs::path Shared() const { return folder_ / "shared.dat"; }
  fs::path Copy() const { return folder_ / "home" / "data" / "zelvo" / "zelvo.dat"; }

  // The user's folder on a file system of `bytes`; false when none can be mounted here.
  bool MountSmallFolder(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", (folder_ / "home").c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
  }

  ApplyResult ApplyToCopy() {
    EXPECT_TRUE(library_.OpenArchive(Shared(), OpenMode::ReadOnly));
    TPAKFile update;
    return ApplyUpdateToCopy(library_, update, folder_ / "u.udt", Copy(), {}, {});
  }

  void ExpectNothingLeft() {
    EXPECT_EQ(test::ReadFile(Shared()), shared_);
    EXPECT_FALSE(fs::exists(Copy()));
    EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(Copy())));
    for (const fs::directory_entry& entry : fs::directory_iterator(Copy().parent_path())) ADD_FAILURE() << entry.path();
    EXPECT_EQ(library_.ArchiveFileName(), Shared());
  }

  test::TempFolder folder_;
  TPAKFile library_;
  std::string shared_;
  bool mounted_ = false;
};

TEST_F(UserCopyTest, TheUpdateIsWrittenAsTheUsersCopyAndTheSharedFileStays) {
  const ApplyResult result = ApplyToCopy();
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  EXPECT_EQ(test::ReadFile(Shared()), shared_);
  EXPECT_EQ(library_.ArchiveFileName(), Copy());
  EXPECT_EQ(library_.ReadEntry("Images/new.jpg").value_or(""), "cover");
  EXPECT_EQ(library_.ReadEntry("Images/Big/large.jpg").value_or("").size(), kLargeCover);
  struct stat info {};
  ASSERT_EQ(::stat(Copy().c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "the shared file's permissions, and the owner's right to write";
  EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(Copy())));
  // The copy is an ordinary library of the user's now: it takes changes.
  library_.AddEntry("added", "", "x");
  EXPECT_TRUE(library_.HasEntry("added"));
}

TEST_F(UserCopyTest, RoomForTheNewLibraryAloneIsEnough) {
  // Room for one library, not for a copy and then its update as well.
  if (!MountSmallFolder(kLargeCover + (std::size_t{1} << 20))) GTEST_SKIP() << "no file system can be mounted here";
  const ApplyResult result = ApplyToCopy();
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  EXPECT_EQ(library_.ArchiveFileName(), Copy());
  EXPECT_EQ(test::ReadFile(Shared()), shared_);
}

TEST_F(UserCopyTest, TooLittleRoomLeavesNoCopyAndTheSharedLibraryOpen) {
  if (!MountSmallFolder(kLargeCover / 2)) GTEST_SKIP() << "no file system can be mounted here";
  const ApplyResult result = ApplyToCopy();
  ASSERT_EQ(result.Status, ApplyStatus::Failed);
  EXPECT_TRUE(result.NoSpace) << result.Error;
  EXPECT_GT(result.SpaceNeeded, static_cast<std::int64_t>(kLargeCover));
  EXPECT_LT(result.SpaceAvailable, result.SpaceNeeded);
  ExpectNothingLeft();
  EXPECT_TRUE(library_.IsOpen());
}

}  // namespace
}  // namespace zelvo::update
