// The update is read through the one file that was checked, from the check to the rename.
// Another file renamed over its name at any phase changes nothing: the library built is the
// checked one. Bytes written into the checked file itself refuse the update, leaving the
// library as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "core/library/archive/pending_file.h"
#include "core/update/apply_update.h"
#include "core/update/plan_writer.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;
using test::UpdateEntries;

// Two updates of the same layout, entry for entry the same names and sizes: a library built
// from a mix of them would carry the other's bytes at the checked offsets.
std::vector<test::ArchiveEntry> UpdateWith(char letter) {
  return UpdateEntries("2024-05-01", "", {{"Images/new.jpg", std::string(600, letter)},
                                          {"Text/Abba/Gold/SOS.zelvo", std::string(50, letter)}});
}

// The moments of an application at which another process acts on the update's name.
enum class Phase { AfterCheck, DuringSteps, BeforeWriting, DuringWriting };

struct PhaseCase {
  const char* title;
  Phase phase;
};

const PhaseCase kPhases[] = {
    {"after the check", Phase::AfterCheck},
    {"during the steps", Phase::DuringSteps},
    {"before the library is written", Phase::BeforeWriting},
    {"while the library is written", Phase::DuringWriting},
};

class UpdateFileSwapTest : public ::testing::Test {
 protected:
  fs::path Library() const { return folder_ / "zelvo.dat"; }
  fs::path Update() const { return folder_ / "u.udt"; }

  // The library as the checked update alone makes it.
  std::string Expected() {
    test::WriteArchive(folder_ / "expected.dat", test::SmallLibrary());
    TPAKFile library;
    TPAKFile update;
    EXPECT_TRUE(library.OpenArchive(folder_ / "expected.dat", OpenMode::ReadWrite));
    EXPECT_EQ(ApplyUpdate(library, update, folder_ / "checked.udt", {}, {}).Status, ApplyStatus::Completed);
    library.CloseAll();
    return test::ReadFile(folder_ / "expected.dat");
  }

  // Checks the update, then applies it while `act` runs once at `phase`.
  ApplyResult ApplyActingAt(Phase phase, const std::function<void()>& act) {
    test::WriteArchive(Library(), test::SmallLibrary());
    test::WriteFile(Update(), test::ReadFile(folder_ / "checked.udt"));
    TPAKFile library;
    TPAKFile update;
    EXPECT_TRUE(library.OpenArchive(Library(), OpenMode::ReadWrite));
    EXPECT_TRUE(CheckUpdateFile(update, library, Update(), {}).Passed());
    bool acted = false;
    const auto once = [&](Phase now) {
      if (now != phase || acted) return;
      acted = true;
      act();
    };
    once(Phase::AfterCheck);
    ApplyCallbacks callbacks;
    callbacks.Steps.OnEvent = [&](const UpdateEvent&) { once(Phase::DuringSteps); };
    callbacks.OnWriting = [&](bool) { once(Phase::BeforeWriting); };
    callbacks.OnWriteProgress = [&](std::int64_t, std::int64_t) { once(Phase::DuringWriting); };
    const ApplyResult result = ApplyUpdate(library, update, Update(), {}, callbacks);
    EXPECT_TRUE(acted);
    return result;
  }

  void SetUp() override {
    test::WriteArchive(folder_ / "checked.udt", UpdateWith('c'));
    test::WriteArchive(folder_ / "other.udt", UpdateWith('o'));
  }

  test::TempFolder folder_;
};

TEST_F(UpdateFileSwapTest, AnotherFileRenamedOverTheNameChangesNothing) {
  const std::string expected = Expected();
  for (const PhaseCase& phase : kPhases) {
    const ApplyResult result = ApplyActingAt(phase.phase, [&] {
      fs::copy_file(folder_ / "other.udt", folder_ / "incoming", fs::copy_options::overwrite_existing);
      fs::rename(folder_ / "incoming", Update());
    });
    EXPECT_EQ(result.Status, ApplyStatus::Completed) << phase.title << ": " << result.Error;
    EXPECT_EQ(test::ReadFile(Library()), expected) << phase.title;
    EXPECT_EQ(test::ReadFile(Update()), test::ReadFile(folder_ / "other.udt")) << phase.title;
  }
}

// A download still appending to the file it named.
void AppendTo(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "more", 4), 4);
  ::close(fd);
}

// A copy that rewrites the file in place and puts its modification time back, as a
// synchronising tool told to keep times does: size and modification time are as checked.
void RewriteInPlaceKeepingTimes(const fs::path& file) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const std::string bytes = test::ReadFile(file);
  const std::size_t track = bytes.find(std::string(50, 'c'));
  ASSERT_NE(track, std::string::npos);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, std::string(50, 'x').data(), 50, static_cast<off_t>(track)), 50);
  ::close(fd);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

struct WriterCase {
  const char* title;
  void (*write)(const fs::path&);
};

const WriterCase kWriters[] = {
    {"appended to", AppendTo},
    {"rewritten in place, times put back", RewriteInPlaceKeepingTimes},
};

TEST_F(UpdateFileSwapTest, BytesWrittenIntoTheCheckedFileRefuseTheUpdate) {
  for (const WriterCase& writer : kWriters) {
    for (const PhaseCase& phase : kPhases) {
      const std::string where = std::string(writer.title) + " " + phase.title;
      const std::string before = test::EncodeArchive(test::SmallLibrary());
      const ApplyResult result = ApplyActingAt(phase.phase, [&] { writer.write(Update()); });
      const bool refused =
          result.Status == ApplyStatus::Refused && result.Check.Status == CheckStatus::ChangedSinceCheck;
      EXPECT_TRUE(refused || (result.Status == ApplyStatus::Failed && result.UpdateChanged))
          << where << ": " << result.Error;
      EXPECT_EQ(test::ReadFile(Library()), before) << where;
      EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(Library()))) << where;
      if (result.Status == ApplyStatus::Failed) {
        const std::string unchanged = "The library is unchanged.";
        EXPECT_EQ(result.Error.find(unchanged), result.Error.rfind(unchanged)) << "said once: " << result.Error;
      }
    }
  }
}

// Whatever the file's times say, an entry copied into the library must hash as the check
// read it: here the check read a file of the same layout with other bytes.
TEST_F(UpdateFileSwapTest, BytesOtherThanTheCheckedOnesAreNeverWritten) {
  test::WriteArchive(Library(), test::SmallLibrary());
  const std::string before = test::ReadFile(Library());
  TPAKFile library;
  TPAKFile update;
  TPAKFile other;
  ASSERT_TRUE(library.OpenArchive(Library(), OpenMode::ReadWrite));
  ASSERT_TRUE(CheckUpdateFile(update, library, folder_ / "checked.udt", {}).Passed());
  const CheckResult otherCheck = CheckUpdateFile(other, library, folder_ / "other.udt", {});
  ASSERT_TRUE(otherCheck.Passed());
  {
    const TPAKFile::ExclusiveChange exclusive = library.LockForChange();
    LibraryLayout layout = ReadLibraryLayout(library);
    LibraryPlan plan(std::move(layout.Entries));
    WalkUpdate(update, plan, {});
    FinishPlan(plan, "2024-05-01", true);
    EXPECT_THROW(WriteAndReplace(layout.Header, plan.Result(),
                                 {&library, &update, &plan.MemoryPieces(), otherCheck.Seal.get()}, {}),
                 UpdateChangedError);
  }
  EXPECT_EQ(test::ReadFile(Library()), before);
  EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(Library())));
}

}  // namespace
}  // namespace zelvo::update
