// Applying an update: what the steps report, what a completed, cancelled or refused
// application leaves, and that a failure or a crash at any change of the files leaves the
// library whole, either as it was or as the update makes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pending_file.h"
#include "core/update/apply_update.h"
#include "core/update/plan_writer.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

using test::ArchiveEntry;
using test::UpdateEntries;

const std::vector<ArchiveEntry> kUpdate = {
    {"copy", "Text/Abba/Gold/SOS.zelvo->Text/Abba/Gold=>sos.zelvo\r\n"},
    {"move", "Text/Abba/Arrival/Fernando.zelvo->TEXT/ABBA/ARRIVAL=>FERNANDO.zelvo\r\n"},
    {"Images/new.jpg", "cover"},
    {"Text/Abba/Gold/SOS.zelvo", "new SOS"},
    {"Text/\xC1\xEB\xEE\xEA/Album/Track.zelvo", "track"},
};

class ApplyUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteArchive(Library(), test::SmallLibrary());
    test::WriteArchive(folder_ / "u.udt", UpdateEntries("2024-05-01", "Images/gold.jpg\r\n", kUpdate));
    ASSERT_TRUE(library_.OpenArchive(Library(), OpenMode::ReadWrite));
  }
  void TearDown() override { archive_io::ClearFaults(); }

  std::filesystem::path Library() const { return folder_ / "zelvo.dat"; }

  ApplyResult Apply(const std::function<bool()>& cancel = {}) {
    ApplyCallbacks callbacks;
    callbacks.Steps.OnEvent = [&](const UpdateEvent& event) { events_.push_back(event); };
    callbacks.Steps.OnProgress = [&](int position) { progress_.push_back(position); };
    callbacks.Steps.CancelRequested = cancel;
    return ApplyUpdate(library_, update_, folder_ / "u.udt", {}, callbacks);
  }

  std::string Entry(const std::string& name) const { return library_.ReadEntry(name).value_or("<none>"); }

  test::TempFolder folder_;
  TPAKFile library_;
  TPAKFile update_;
  std::vector<UpdateEvent> events_;
  std::vector<int> progress_;
};

TEST_F(ApplyUpdateTest, CompletedApplicationReplacesRecordsAndCounts) {
  const ApplyResult result = Apply();
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  EXPECT_FALSE(update_.IsOpen());
  EXPECT_EQ(Entry("Text/Abba/Gold/SOS.zelvo"), "new SOS");
  EXPECT_EQ(Entry("Text/Abba/Arrival/Fernando.zelvo"), std::string(55, 'f')) << "a move onto itself keeps the entry";
  EXPECT_EQ(Entry("Images/gold.jpg"), "<none>");
  EXPECT_EQ(Entry("update/2024-05-01"), "");
  EXPECT_EQ(Entry("score"), "2\r\n4\r\n6\r\n");
  EXPECT_FALSE(std::filesystem::exists(archive_io::PendingPathFor(Library())));
  // One step per deletion, cover and track; the last position is the summary's maximum.
  EXPECT_EQ(progress_, (std::vector<int>{1, 2, 3, 4}));
  std::vector<std::string> added;
  int sameSource = 0;
  for (const UpdateEvent& event : events_) {
    if (event.What == UpdateEvent::Kind::TrackAdded) added.push_back(event.Artist + " - " + event.Track + " (" + event.Album + ")");
    if (event.What == UpdateEvent::Kind::SameSourceAndTarget) ++sameSource;
  }
  EXPECT_EQ(added, (std::vector<std::string>{"Abba - SOS (Gold)", "\xC1\xEB\xEE\xEA - Track (Album)"}));
  EXPECT_EQ(sameSource, 2);

  // The same file is refused now as applied already.
  const std::string after = test::ReadFile(Library());
  EXPECT_EQ(Apply().Check.Status, CheckStatus::AlreadyApplied);
  EXPECT_EQ(test::ReadFile(Library()), after);
}

TEST_F(ApplyUpdateTest, CancelledDuringTheCoversKeepsTheStepsDoneAndWritesNoRecord) {
  int checks = 0;
  // Check points: the deletion, the copy, the move, then the cover.
  const ApplyResult result = Apply([&] { return ++checks == 4; });
  ASSERT_EQ(result.Status, ApplyStatus::Cancelled) << result.Error;
  EXPECT_EQ(Entry("Images/new.jpg"), "cover");
  EXPECT_EQ(Entry("Text/Abba/Gold/SOS.zelvo"), std::string(40, 's'));
  EXPECT_EQ(Entry("update/2024-05-01"), "<none>");
  EXPECT_EQ(Entry("score"), "2\r\n3\r\n5\r\n");
  // Applied again, it runs from the start.
  EXPECT_EQ(Apply().Status, ApplyStatus::Completed);
  EXPECT_EQ(Entry("Text/Abba/Gold/SOS.zelvo"), "new SOS");
}

TEST_F(ApplyUpdateTest, RefusedFileChangesNothing) {
  test::WriteArchive(folder_ / "u.udt", UpdateEntries("2024-05-01", "", {{"Images/x.zelvo", "x"}}));
  const std::string before = test::ReadFile(Library());
  const ApplyResult result = Apply();
  EXPECT_EQ(result.Status, ApplyStatus::Refused);
  EXPECT_EQ(result.Check.Status, CheckStatus::Damaged);
  EXPECT_EQ(test::ReadFile(Library()), before);
  EXPECT_TRUE(library_.IsOpen());
}

// Every change the application makes to a file (removing a left-over file, creating,
// writing, syncing, renaming, syncing the folder) is made to fail in turn, and then to tear
// as a crash would. Afterwards the library is either exactly the old one or exactly the new
// one, opens, and the outcome says which.
// The catalogue lists each spelling of a folder as one of its own: a text added or copied
// under another letter case of an existing artist or album is filed under the library's
// spelling, so it makes no second artist and every text is listed once.
TEST_F(ApplyUpdateTest, TextsUnderAnotherLetterCaseOfAFolderAreFiledUnderItsSpelling) {
  const std::string blokNight = "Text/\xC1\xEB\xEE\xEA/\xCD\xEE\xF7\xFC";  // Блок/Ночь
  test::WriteArchive(folder_ / "u.udt",
                     UpdateEntries("2024-05-01", "",
                                   {{"copy", "Text/Abba/Gold/SOS.zelvo->TEXT/abba/ARRIVAL=>SOS.zelvo\r\n"},
                                    {"Text/\xC1\xCB\xCE\xCA/\xCD\xCE\xD7\xDC/\xCD\xEE\xE2\xE0\xFF.zelvo", "new"},
                                    {"TEXT/ABBA/Live/Intro.zelvo", "intro"}}));
  const ApplyResult result = Apply();
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Error;
  EXPECT_EQ(Entry("score"), "2\r\n4\r\n8\r\n");
  EXPECT_EQ(ListArchiveDir(library_, "Text", "dir"), (std::vector<std::string>{"Abba", "\xC1\xEB\xEE\xEA"}));
  EXPECT_EQ(ListArchiveDir(library_, "Text/Abba", "dir"), (std::vector<std::string>{"Gold", "Arrival", "Live"}));
  EXPECT_EQ(ListArchiveDir(library_, blokNight, "file"),
            (std::vector<std::string>{"\xD3\xEB\xE8\xF6\xE0", "\xC0\xEF\xF2\xE5\xEA\xE0", "\xCD\xEE\xE2\xE0\xFF"}));
  EXPECT_EQ(ListArchiveDir(library_, "Text/Abba/Arrival", "file"), (std::vector<std::string>{"Fernando", "SOS"}));
  std::vector<std::string> names;
  library_.ForEachName([&](int, std::string_view name) { names.emplace_back(name); });
  for (const std::string& added : {blokNight + "/\xCD\xEE\xE2\xE0\xFF.zelvo", std::string("Text/Abba/Live/Intro.zelvo"),
                                   std::string("Text/Abba/Arrival/SOS.zelvo")}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), added), 1) << added;
  }
}

TEST_F(ApplyUpdateTest, FailureOrCrashAtEveryChangeLeavesOldOrNewLibrary) {
  // A library of some megabytes is written in several pieces, each a change of its own.
  library_.CloseAll();
  std::vector<ArchiveEntry> large = test::SmallLibrary();
  large.push_back({"Images/Big/large.jpg", std::string(13 << 20, 'L')});
  test::WriteArchive(Library(), large);
  ASSERT_TRUE(library_.OpenArchive(Library(), OpenMode::ReadWrite));
  const std::string before = test::ReadFile(Library());
  archive_io::ClearFaults();
  ASSERT_EQ(Apply().Status, ApplyStatus::Completed);
  const int changes = archive_io::ChangesCounted();
  const std::string after = test::ReadFile(Library());
  ASSERT_GE(changes, 8);
  // The large entry is copied by the kernel where it can, the small ones through memory:
  // both land where the directory says.
  EXPECT_EQ(Entry("Images/Big/large.jpg"), large.back().data);
  EXPECT_EQ(Entry("Text/Abba/Gold/SOS.zelvo"), "new SOS");
  int cases = 0;
  for (const archive_io::FaultKind kind : {archive_io::FaultKind::Fail, archive_io::FaultKind::Crash}) {
    for (int change = 1; change <= changes; ++change) {
      library_.CloseAll();
      test::WriteFile(Library(), before);
      ASSERT_TRUE(library_.OpenArchive(Library(), OpenMode::ReadWrite));
      archive_io::InjectFault(change, kind);
      const ApplyResult result = Apply();
      archive_io::ClearFaults();
      const std::string bytes = test::ReadFile(Library());
      const bool replaced = result.Status == ApplyStatus::Completed || result.LibraryReplaced;
      EXPECT_EQ(bytes, replaced ? after : before) << "fault at change " << change << ": " << result.Error;
      if (result.Status == ApplyStatus::Failed) {
        EXPECT_FALSE(result.Error.empty());
      }
      TPAKFile reopened;
      library_.CloseAll();
      EXPECT_TRUE(reopened.OpenArchive(Library(), OpenMode::ReadOnly)) << "fault at change " << change;
      ++cases;
    }
  }
  RecordProperty("cases", cases);
}

}  // namespace
}  // namespace zelvo::update
