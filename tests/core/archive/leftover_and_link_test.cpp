// The files an archive keeps beside itself belong to its real file, whichever name opened
// it: an interrupted change through a symbolic link is undone through the real name and the
// other way round. And the unfinished new archive of an interrupted update
// ("<file>.update-pending") is removed by the next opening for writing, unless a process may
// still be writing it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/pending_file.h"
#include "core/library/archive/rollback_journal.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

const std::vector<test::ArchiveEntry> kEntries = {{"Text/A/info", "about A"}, {"score", "1\r\n1\r\n1\r\n"}};

class LeftoverAndLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteArchive(Real(), kEntries);
    fs::create_directory(folder_ / "program");
    fs::create_symlink(Real(), Link());
  }
  void TearDown() override { archive_io::ClearFaults(); }

  fs::path Real() const { return folder_ / "data" / "zelvo.dat"; }
  fs::path Link() const { return folder_ / "program" / "zelvo.dat"; }
  fs::path Pending() const { return archive_io::PendingPathFor(Real()); }

  test::TempFolder folder_;
};

// A descriptor holding a flock, as another process would.
class HeldLock {
 public:
  HeldLock(const fs::path& file, int operation) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int fd_;
};

TEST_F(LeftoverAndLinkTest, StalePendingFileIsRemovedByTheNextWriter) {
  struct Case {
    const char* title;
    OpenMode mode;
    enum { Nothing, PendingLocked, LibraryRead, PendingIsALink } other;
    bool removed;
  };
  const Case cases[] = {
      {"the program opens the library", OpenMode::ReadWrite, Case::Nothing, true},
      {"a writing tool opens it", OpenMode::ReadWriteExclusive, Case::Nothing, true},
      {"a reader opens it", OpenMode::ReadOnly, Case::Nothing, false},
      {"its writer still holds it", OpenMode::ReadWrite, Case::PendingLocked, false},
      {"another process reads the library", OpenMode::ReadWrite, Case::LibraryRead, false},
      {"the name is a link to another file", OpenMode::ReadWrite, Case::PendingIsALink, false},
  };
  for (const Case& c : cases) {
    for (const fs::path& name : {Real(), Link()}) {
      const std::string what = std::string(c.title) + " as " + name.string();
      fs::remove(Pending());
      if (c.other == Case::PendingIsALink) {
        test::WriteFile(folder_ / "someone's", "keep");
        fs::create_symlink(folder_ / "someone's", Pending());
      } else {
        test::WriteFile(Pending(), "half a library");
      }
      std::optional<HeldLock> held;
      if (c.other == Case::PendingLocked) held.emplace(Pending(), LOCK_EX);
      if (c.other == Case::LibraryRead) held.emplace(Real(), LOCK_SH);
      TPAKFile archive;
      ASSERT_TRUE(archive.OpenArchive(name, c.mode)) << what;
      EXPECT_EQ(!fs::exists(fs::symlink_status(Pending())), c.removed) << what;
      EXPECT_EQ(archive.RemovedLeftover(), c.removed ? Pending() : fs::path()) << what;
      EXPECT_EQ(archive.RealFileName(), Real()) << what;
      if (c.other == Case::PendingIsALink) {
        EXPECT_EQ(test::ReadFile(folder_ / "someone's"), "keep") << what;
      }
    }
  }
}

// Every change of an addition is made to crash in turn, through one name; the next opening
// through the other name finds the journal beside the real file and undoes the change.
TEST_F(LeftoverAndLinkTest, InterruptedChangeIsUndoneThroughEitherName) {
  const std::string before = test::ReadFile(Real());
  int changes = 0;
  {
    TPAKFile archive;
    ASSERT_TRUE(archive.OpenArchive(Real(), OpenMode::ReadWriteExclusive));
    archive_io::ClearFaults();
    archive.AddEntry("x", "Text/A/", std::string(5000, 'x'));
    changes = archive_io::ChangesCounted();
  }
  const std::string after = test::ReadFile(Real());
  for (const auto& [writer, reader] : {std::pair(Link(), Real()), std::pair(Real(), Link())}) {
    for (int change = 1; change <= changes; ++change) {
      test::WriteFile(Real(), before);
      {
        TPAKFile archive;
        ASSERT_TRUE(archive.OpenArchive(writer, OpenMode::ReadWriteExclusive));
        archive_io::InjectFault(change, archive_io::FaultKind::Crash);
        try {
          archive.AddEntry("x", "Text/A/", std::string(5000, 'x'));
        } catch (const ArchiveError&) {
          // Interrupted; what the opening below finds is what counts.
        }
        archive_io::ClearFaults();
      }
      EXPECT_FALSE(fs::exists(archive_io::JournalPathFor(Link()))) << "no journal beside the link";
      TPAKFile archive;
      ASSERT_TRUE(archive.OpenArchive(reader, OpenMode::ReadWriteExclusive)) << "crash at change " << change;
      const std::string bytes = test::ReadFile(Real());
      EXPECT_TRUE(bytes == before || bytes == after) << "crash at change " << change << " through " << writer;
      EXPECT_FALSE(fs::exists(archive_io::JournalPathFor(Real())));
    }
  }
}

}  // namespace
}  // namespace zelvo
