// Adding and removing rewrite the archive in place. Every change to a file goes through the
// archive's file layer, which can be told to fail the N-th change (a full disk) or to crash
// there (the change torn half way, nothing written after it). For every N over each
// operation, the archive read back afterwards must be exactly the archive before the
// operation (when it reported an error) or exactly the archive after it (when it succeeded).
#include <gtest/gtest.h>

#include <functional>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/rollback_journal.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using archive_io::FaultKind;
using test::ArchiveEntry;
using test::EncodeArchive;
using test::ReadFile;
using test::WriteFile;

struct Operation {
  const char* title;
  std::vector<ArchiveEntry> start;
  std::function<void(TPAKFile&)> run;
};

const std::vector<ArchiveEntry> kThree = {{"Text/A/info", "about A"}, {"Text/A/B/x.zelvo", std::string(300, 'x')},
                                       {"score", "1\r\n1\r\n1\r\n"}};

std::vector<Operation> Operations() {
  return {
      {"add to an empty archive", {}, [](TPAKFile& a) { a.AddEntry("new", "X/", "data"); }},
      {"add to three entries", kThree, [](TPAKFile& a) { a.AddEntry("y", "Text/A/B/", std::string(50, 'y')); }},
      {"add an empty entry", kThree, [](TPAKFile& a) { a.AddEntry("2020", "update/", ""); }},
      {"remove the first", kThree, [](TPAKFile& a) { a.DeleteEntry(0); }},
      {"remove the middle", kThree, [](TPAKFile& a) { a.DeleteEntry(1); }},
      {"remove the last", kThree, [](TPAKFile& a) { a.DeleteEntry(2); }},
  };
}

class CrashSafetyTest : public ::testing::Test {
 protected:
  void TearDown() override { archive_io::ClearFaults(); }

  // Runs the operation without faults; gives the resulting bytes and the changes it made.
  std::pair<std::string, int> Reference(const Operation& operation) {
    WriteFile(file_, EncodeArchive(operation.start));
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
    archive_io::ClearFaults();
    operation.run(archive);
    const int changes = archive_io::ChangesCounted();
    return {ReadFile(file_), changes};
  }

  // Reopens the archive as the next run of the program would and returns its bytes.
  std::string Reopened() {
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
    EXPECT_FALSE(std::filesystem::exists(archive_io::JournalPathFor(file_)));
    return ReadFile(file_);
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
};

TEST_F(CrashSafetyTest, EveryInterruptedChangeLeavesTheArchiveBeforeOrAfter) {
  for (const Operation& operation : Operations()) {
    const auto [after, changes] = Reference(operation);
    const std::string before = EncodeArchive(operation.start);
    ASSERT_GT(changes, 3) << operation.title;
    for (const FaultKind kind : {FaultKind::Fail, FaultKind::Crash}) {
      for (int n = 1; n <= changes; ++n) {
        SCOPED_TRACE(std::string(operation.title) + (kind == FaultKind::Fail ? ", failing" : ", crashing") +
                     " at change " + std::to_string(n));
        WriteFile(file_, before);
        TPAKFile archive;
        ASSERT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
        archive_io::InjectFault(n, kind);
        bool failed = false;
        try {
          operation.run(archive);
        } catch (const ArchiveError& error) {
          failed = true;
          const std::string message = error.what();
          EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
          // Either undone at once (the archive stays open) or, when the undo could not be
          // written either, closed for the next opening to undo.
          const bool unchanged = message.find("The archive is unchanged") != std::string::npos;
          const bool closed = message.find("restored when it is opened again") != std::string::npos;
          EXPECT_TRUE(kind == FaultKind::Fail ? unchanged : unchanged != closed) << message;
          EXPECT_EQ(archive.IsOpen(), unchanged) << message;
        }
        archive_io::ClearFaults();
        if (kind == FaultKind::Fail && failed) {
          // Rolled back at once: the archive stays open and usable as it was.
          EXPECT_EQ(ReadFile(file_), before);
          EXPECT_EQ(archive.EntryCount(), static_cast<int>(operation.start.size()));
          if (!operation.start.empty()) {
            EXPECT_EQ(archive.ReadEntry(0), operation.start[0].data);
          }
        }
        archive.CloseAll();
        EXPECT_EQ(Reopened(), failed ? before : after);
      }
    }
  }
}

TEST_F(CrashSafetyTest, ChangeSucceedsOnceTheFaultLiesBeyondIt) {
  for (const Operation& operation : Operations()) {
    const auto [after, changes] = Reference(operation);
    WriteFile(file_, EncodeArchive(operation.start));
    TPAKFile archive;
    ASSERT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
    archive_io::InjectFault(changes + 1, FaultKind::Crash);
    EXPECT_NO_THROW(operation.run(archive)) << operation.title;
    EXPECT_EQ(ReadFile(file_), after) << operation.title;
  }
}

TEST_F(CrashSafetyTest, CrashWhileUndoingAnInterruptedChangeIsUndoneNextTime) {
  const Operation removeMiddle = Operations()[4];
  const auto [after, changes] = Reference(removeMiddle);
  const std::string before = EncodeArchive(removeMiddle.start);
  // Crash at the archive's final sync: the archive is rewritten, its journal complete.
  WriteFile(file_, before);
  {
    TPAKFile archive;
    ASSERT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
    archive_io::InjectFault(changes - 2, FaultKind::Crash);
    EXPECT_THROW(removeMiddle.run(archive), ArchiveError);
    archive_io::ClearFaults();
  }
  const auto journalPath = archive_io::JournalPathFor(file_);
  const std::string crashed = ReadFile(file_);
  const std::string journal = ReadFile(journalPath);
  ASSERT_EQ(crashed, after);

  for (int n = 1;; ++n) {
    SCOPED_TRACE("crashing the undo at change " + std::to_string(n));
    WriteFile(file_, crashed);
    WriteFile(journalPath, journal);
    archive_io::InjectFault(n, FaultKind::Crash);
    bool opened = false;
    try {
      TPAKFile archive;
      opened = archive.OpenArchive(file_, OpenMode::ReadWrite);
    } catch (const ArchiveError&) {
    }
    const bool faultReached = archive_io::ChangesCounted() >= n;
    archive_io::ClearFaults();
    EXPECT_EQ(Reopened(), before);
    if (!faultReached) {
      EXPECT_TRUE(opened);
      EXPECT_GT(n, 4);  // the undo itself was interrupted at each of its changes
      break;
    }
  }
}

TEST_F(CrashSafetyTest, JournalOfAnotherProcessStillChangingTheArchiveIsLeftAlone) {
  WriteFile(file_, EncodeArchive(kThree));
  TPAKFile changing;
  ASSERT_TRUE(changing.OpenArchive(file_, OpenMode::ReadWrite));
  WriteFile(archive_io::JournalPathFor(file_), "in progress");
  TPAKFile second;
  EXPECT_THROW(second.OpenArchive(file_, OpenMode::ReadOnly), ArchiveError);
  EXPECT_EQ(ReadFile(archive_io::JournalPathFor(file_)), "in progress");
}

}  // namespace
}  // namespace zelvo
