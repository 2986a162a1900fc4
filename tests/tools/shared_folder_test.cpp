// The files zelvo-pack makes and reads beside a library in a folder other users share (a
// sticky folder like /tmp): nothing is written through a link or into a file someone else
// put under the name of the pending new library or of the journal, no journal another user
// could have written is replayed, and the library keeps its access list and says when other
// names of its file keep the old bytes.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/library/archive/pending_file.h"
#include "core/library/archive/rollback_journal.h"
#include "pack_runner.h"
#include "support/journal_bytes.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;
using test::ArchiveEntry;

const std::vector<ArchiveEntry> kLibrary = {
    {"version", "2.1\r\n"}, {"score", "1\r\n1\r\n1\r\n"}, {"Text/A/B/one.zelvo", std::string(5000, 'o')}};
const std::vector<ArchiveEntry> kUpdate = {{"update", ""},
                                           {"version", "2.1\r\n"},
                                           {"date", "2024-07-01\r\n"},
                                           {"Text/A/B/two.zelvo", "two"},
                                           {"score", "1\r\n1\r\n2\r\n"},
                                           {"delete", ""}};

// A second user that owns nothing here: "nobody", or one made for the tests.
std::optional<uid_t> OtherUser() {
  if (const passwd* user = ::getpwnam("nobody")) return user->pw_uid;
  if (std::system("useradd --system --no-create-home zelvo-other >/dev/null 2>&1") != 0) return std::nullopt;
  if (const passwd* user = ::getpwnam("zelvo-other")) return user->pw_uid;
  return std::nullopt;
}

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(folder_.Path(), fs::perms::all | fs::perms::sticky_bit);
    test::WriteArchive(Library(), kLibrary);
    test::WriteArchive(Update(), kUpdate);
  }

  fs::path Library() const { return folder_ / "zelvo.dat"; }
  fs::path Update() const { return folder_ / "u.udt"; }
  PackRun Apply() const { return RunPack({"apply-update", Library().string(), Update().string()}); }

  TempFolder folder_;
};

// What a planted journal holds: the library as it is now, "before" a change that removed an
// entry of the attacker's. It fits (header, sizes, checksums), so replaying it would put
// that entry into the library.
std::string FittingJournal(const std::string& library) {
  std::vector<ArchiveEntry> withEvil = kLibrary;
  withEvil.push_back({"Text/A/B/evil.zelvo", "the attacker's text"});
  const std::string evil = test::EncodeArchive(withEvil);
  const auto directoryOffset = static_cast<std::uint64_t>(test::Int32At(library, 8));
  return test::EncodeJournal(test::FieldsFor(evil, directoryOffset, library.substr(0, 16)));
}

TEST_F(SharedFolderTest, PlantedFilesAreNeitherWrittenThroughNorReplayed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant files as another user";
  const std::optional<uid_t> other = OtherUser();
  ASSERT_TRUE(other) << "no second user";
  const fs::path victim = folder_ / "root-only";
  const fs::path madeByLink = folder_ / "made-through-a-link";
  const fs::path addedFile = folder_ / "added.txt";
  WriteFile(addedFile, "added");
  const std::string library = ReadFile(Library());
  const std::string journalBytes = FittingJournal(library);

  // The journal fits: planted by the library's owner it is replayed. Planted by others, below, never.
  WriteFile(archive_io::JournalPathFor(Library()), journalBytes);
  ::chmod(archive_io::JournalPathFor(Library()).c_str(), 0600);
  ASSERT_EQ(RunPack({"list", Library().string()}).Code, 0);
  ASSERT_NE(ReadFile(Library()), library) << "the fitting journal was not replayed by its owner";
  WriteFile(Library(), library);

  enum class Plant { LinkToVictim, DanglingLink, OtherUsersFile, WritableByOthers, Fifo };
  const struct {
    const char* title;
    Plant plant;
    bool journalOnly;  // a pending file of root's, the applier's, is a leftover of its own
  } plants[] = {
      {"a link to root's file", Plant::LinkToVictim, false},
      {"a dangling link", Plant::DanglingLink, false},
      {"another user's file", Plant::OtherUsersFile, false},
      {"root's file that others may write", Plant::WritableByOthers, true},
      {"a FIFO", Plant::Fifo, false},
  };
  const struct {
    const char* title;
    fs::path name;
    bool journal;
  } places[] = {
      {"pending file", archive_io::PendingPathFor(Library()), false},
      {"journal", archive_io::JournalPathFor(Library()), true},
  };
  const struct {
    const char* title;
    std::vector<std::string> args;
    bool changesLibrary;
  } commands[] = {
      {"apply-update", {"apply-update", Library().string(), Update().string()}, true},
      {"add", {"add", Library().string(), addedFile.string(), "--prefix", "Text/A/B/"}, true},
      {"list", {"list", Library().string()}, false},
  };
  for (const auto& place : places) {
    for (const auto& plant : plants) {
      if (plant.journalOnly && !place.journal) continue;
      for (const auto& command : commands) {
        const std::string what = std::string(command.title) + " with the " + place.title + " as " + plant.title;
        WriteFile(Library(), library);
        WriteFile(victim, "root's secret");
        ::chmod(victim.c_str(), 0600);
        fs::remove(place.name);
        fs::remove(madeByLink);
        switch (plant.plant) {
          case Plant::LinkToVictim: fs::create_symlink(victim, place.name); break;
          case Plant::DanglingLink: fs::create_symlink(madeByLink, place.name); break;
          case Plant::OtherUsersFile:
          case Plant::WritableByOthers:
            WriteFile(place.name, journalBytes);
            if (plant.plant == Plant::OtherUsersFile) {
              ASSERT_EQ(::chown(place.name.c_str(), *other, *other), 0);
              ::chmod(place.name.c_str(), 0644);
            } else {
              ::chmod(place.name.c_str(), 0666);
            }
            break;
          case Plant::Fifo: ASSERT_EQ(::mkfifo(place.name.c_str(), 0666), 0); break;
        }
        struct stat plantedBefore {};
        ASSERT_EQ(::lstat(place.name.c_str(), &plantedBefore), 0);

        const PackRun run = RunPack(command.args);
        // The journal stands in the way of every opening; the pending file only of an update.
        const bool refused = place.journal || command.title == std::string("apply-update");
        if (refused) {
          EXPECT_EQ(run.Code, 1) << what;
          EXPECT_NE(run.Err.find(place.name.string()), std::string::npos) << what << ": " << run.Err;
          EXPECT_EQ(ReadFile(Library()), library) << what;
        } else {
          EXPECT_EQ(run.Code, 0) << what << ": " << run.Err;
          EXPECT_EQ(ReadFile(Library()) != library, command.changesLibrary) << what;
        }
        EXPECT_EQ(ReadFile(victim), "root's secret") << what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(madeByLink))) << what;
        struct stat plantedAfter {};
        ASSERT_EQ(::lstat(place.name.c_str(), &plantedAfter), 0) << what << ": the planted file was removed";
        EXPECT_EQ(plantedAfter.st_ino, plantedBefore.st_ino) << what;
        EXPECT_EQ(plantedAfter.st_size, plantedBefore.st_size) << what;
        EXPECT_EQ(plantedAfter.st_mtim.tv_nsec, plantedBefore.st_mtim.tv_nsec) << what;
      }
      fs::remove(place.name);
    }
  }
}

// A POSIX access list as the kernel keeps it in "system.posix_acl_access": a version, then
// (tag, permissions, id) entries sorted by tag.
std::string AccessList(uid_t namedUser) {
  std::string bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  };
  const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  put(2, 4);
  entry(0x01, 6, kNoId);      // owner: rw
  entry(0x02, 4, namedUser);  // the named user: r
  entry(0x04, 0, kNoId);      // group: none
  entry(0x10, 4, kNoId);      // mask: r
  entry(0x20, 0, kNoId);      // others: none
  return bytes;
}

std::optional<std::string> AttributeOf(const fs::path& file, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

TEST_F(SharedFolderTest, UpdatedLibraryKeepsItsAccessList) {
  const std::optional<uid_t> other = OtherUser();
  ASSERT_TRUE(other);
  const std::string list = AccessList(*other);
  if (::setxattr(Library().c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
    GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
  }
  const std::optional<std::string> before = AttributeOf(Library(), "system.posix_acl_access");
  ASSERT_TRUE(before);
  struct stat oldInfo {};
  ASSERT_EQ(::stat(Library().c_str(), &oldInfo), 0);

  // A default list of the folder, which every new file there takes, must not reach it either.
  const fs::path plain = folder_ / "plain";
  fs::create_directory(plain);
  test::WriteArchive(plain / "zelvo.dat", kLibrary);
  ::chmod((plain / "zelvo.dat").c_str(), 0640);
  ASSERT_EQ(::setxattr(plain.c_str(), "system.posix_acl_default", list.data(), list.size(), 0), 0);

  const PackRun run = Apply();
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(AttributeOf(Library(), "system.posix_acl_access"), before);
  struct stat newInfo {};
  ASSERT_EQ(::stat(Library().c_str(), &newInfo), 0);
  EXPECT_NE(newInfo.st_ino, oldInfo.st_ino);
  EXPECT_EQ(newInfo.st_mode, oldInfo.st_mode);

  const PackRun plainRun = RunPack({"apply-update", (plain / "zelvo.dat").string(), Update().string()});
  ASSERT_EQ(plainRun.Code, 0) << plainRun.Err;
  EXPECT_FALSE(AttributeOf(plain / "zelvo.dat", "system.posix_acl_access"));
  struct stat plainInfo {};
  ASSERT_EQ(::stat((plain / "zelvo.dat").c_str(), &plainInfo), 0);
  EXPECT_EQ(plainInfo.st_mode & 07777, 0640u);
}

TEST_F(SharedFolderTest, OtherNamesOfTheLibraryKeepTheOldBytesAndThatIsSaid) {
  const fs::path otherName = folder_ / "also-zelvo.dat";
  const std::string before = ReadFile(Library());
  const std::string said = "1 other name(s) (hard links): they still name the old library";

  fs::copy_file(Library(), folder_ / "copy.dat");
  const PackRun single = RunPack({"apply-update", (folder_ / "copy.dat").string(), Update().string()});
  ASSERT_EQ(single.Code, 0) << single.Err;
  EXPECT_EQ(single.Err.find("other name"), std::string::npos) << single.Err;

  fs::create_hard_link(Library(), otherName);
  const PackRun run = Apply();
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
  EXPECT_EQ(ReadFile(otherName), before);
  EXPECT_EQ(ReadFile(Library()), ReadFile(folder_ / "copy.dat"));
}

}  // namespace
}  // namespace zelvo::testing
