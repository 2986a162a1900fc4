// The archive's locks within one process: each TPAKFile opens the file anew, and flock locks
// of separate opens conflict just as those of separate processes do.
#include <gtest/gtest.h>

#include <optional>

#include "core/library/archive/pak_file.h"
#include "support/archive_names.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using test::EncodeArchive;
using test::ReadFile;
using test::WriteFile;

class ArchiveLockTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file_, EncodeArchive({{"version", "2.1\r\n"}, {"a", "aaa"}})); }

  // The kind of the error that opening in `mode` raises; nullopt when it opens.
  std::optional<ArchiveError::Kind> OpenFails(OpenMode mode) {
    try {
      TPAKFile other;
      EXPECT_TRUE(other.OpenArchive(file_, mode));
      return std::nullopt;
    } catch (const ArchiveError& error) {
      return error.GetKind();
    }
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
};

TEST_F(ArchiveLockTest, ReadersShareTheArchiveAndShutWritersOut) {
  for (const OpenMode held : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
    TPAKFile library;
    ASSERT_TRUE(library.OpenArchive(file_, held));
    EXPECT_EQ(OpenFails(OpenMode::ReadOnly), std::nullopt);
    EXPECT_EQ(OpenFails(OpenMode::ReadWrite), std::nullopt);
    EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), ArchiveError::Kind::InUse);
  }
}

TEST_F(ArchiveLockTest, ExclusiveWriterShutsEveryoneOutUntilClosed) {
  TPAKFile writer;
  ASSERT_TRUE(writer.OpenArchive(file_, OpenMode::ReadWriteExclusive));
  for (const OpenMode mode : {OpenMode::ReadOnly, OpenMode::ReadWrite, OpenMode::ReadWriteExclusive}) {
    EXPECT_EQ(OpenFails(mode), ArchiveError::Kind::InUse);
  }
  writer.AddEntry("b", "", "bb");  // a change does not give the lock away
  EXPECT_EQ(OpenFails(OpenMode::ReadOnly), ArchiveError::Kind::InUse);
  writer.CloseAll();
  EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), std::nullopt);
}

// The program keeps the library shared and locks it only for a change; while another
// process reads it, the change is refused, the library stays as it was and stays shared.
TEST_F(ArchiveLockTest, ChangeWhileAnotherHoldsTheArchiveIsRefusedAndTheSharedLockKept) {
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(file_, OpenMode::ReadWrite));
  const std::string before = ReadFile(file_);
  {
    TPAKFile reader;
    ASSERT_TRUE(reader.OpenArchive(file_, OpenMode::ReadOnly));
    const std::function<void()> changes[] = {[&] { library.AddEntry("b", "", "bb"); },
                                             [&] { library.DeleteEntry("a"); },
                                             [&] { const auto change = library.LockForChange(); }};
    for (const auto& change : changes) {
      try {
        change();
        ADD_FAILURE() << "the change went through";
      } catch (const ArchiveError& error) {
        EXPECT_EQ(error.GetKind(), ArchiveError::Kind::InUse) << error.what();
        EXPECT_NE(std::string(error.what()).find("in use by another process"), std::string::npos) << error.what();
      }
      EXPECT_EQ(ReadFile(file_), before);
      EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), ArchiveError::Kind::InUse);
      EXPECT_EQ(library.ReadEntry("a"), "aaa");
    }
  }
  library.AddEntry("b", "", "bb");
  EXPECT_EQ(library.ReadEntry("b"), "bb");
  EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), ArchiveError::Kind::InUse);
  EXPECT_EQ(OpenFails(OpenMode::ReadOnly), std::nullopt);
}

TEST_F(ArchiveLockTest, GuardHoldsTheLockAcrossChangesAndGivesTheSharedLockBack) {
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(file_, OpenMode::ReadWrite));
  {
    const TPAKFile::ExclusiveChange change = library.LockForChange();
    EXPECT_EQ(OpenFails(OpenMode::ReadOnly), ArchiveError::Kind::InUse);
    library.AddEntry("b", "", "bb");
    library.DeleteEntry("a");
    // Nested changes leave the outer guard's lock in place.
    EXPECT_EQ(OpenFails(OpenMode::ReadOnly), ArchiveError::Kind::InUse);
  }
  EXPECT_EQ(OpenFails(OpenMode::ReadOnly), std::nullopt);
  EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), ArchiveError::Kind::InUse);
  EXPECT_EQ(test::AllNames(library), (std::vector<std::string>{"version", "b"}));
}

// The file is replaced while the guard is held (a new library renamed over the old one) and
// the archive opened anew: the old guard then has nothing left to give back.
TEST_F(ArchiveLockTest, GuardOutlivingItsArchiveDoesNothing) {
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(file_, OpenMode::ReadWrite));
  std::optional<TPAKFile::ExclusiveChange> change(library.LockForChange());
  const auto fresh = folder_ / "new.dat";
  WriteFile(fresh, EncodeArchive({{"version", "2.1\r\n"}, {"n", "new"}}));
  std::filesystem::rename(fresh, file_);
  library.CloseAll();
  ASSERT_TRUE(library.OpenArchive(file_, OpenMode::ReadWrite));
  change.reset();
  EXPECT_EQ(library.ReadEntry("n"), "new");
  EXPECT_EQ(OpenFails(OpenMode::ReadWriteExclusive), ArchiveError::Kind::InUse);
}

TEST_F(ArchiveLockTest, ReadOnlyArchiveCannotBeLockedForAChange) {
  TPAKFile update;
  ASSERT_TRUE(update.OpenArchive(file_, OpenMode::ReadOnly));
  try {
    const auto change = update.LockForChange();
    ADD_FAILURE() << "locked";
  } catch (const ArchiveError& error) {
    EXPECT_EQ(error.GetKind(), ArchiveError::Kind::Refused);
  }
  EXPECT_EQ(OpenFails(OpenMode::ReadOnly), std::nullopt);
}

// Turning the shared lock into the exclusive one is not atomic, so another writer may get in
// between; what it changed is read before this change is made on top of it.
TEST_F(ArchiveLockTest, ChangeMadeByAnotherWriterBeforeTheLockIsReadFirst) {
  TPAKFile library;
  ASSERT_TRUE(library.OpenArchive(file_, OpenMode::ReadWrite));
  const std::string changedElsewhere = EncodeArchive({{"version", "2.1\r\n"}, {"a", "aaa"}, {"x", "xxxx"}});
  WriteFile(file_, changedElsewhere);  // rewrites the same file in place
  library.AddEntry("b", "", "bb");
  EXPECT_EQ(ReadFile(file_), EncodeArchive({{"version", "2.1\r\n"}, {"a", "aaa"}, {"x", "xxxx"}, {"b", "bb"}}));
  EXPECT_EQ(library.ReadEntry("x"), "xxxx");
}

}  // namespace
}  // namespace zelvo
