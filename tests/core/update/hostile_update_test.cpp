// Hostile update files applied by the engine to the demo library: each is refused with its
// status, before anything changes. Afterwards the library is byte for byte as it was, the
// folder holds no file it did not hold before, and memory has not grown with what a file
// claims (a file of a few KB may claim an entry of 1.9 GB).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "core/library/archive/pak_file.h"
#include "core/update/apply_update.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;
using test::ArchiveEntry;
using test::UpdateEntries;

// The claimed size of the sparse entry; as an int32 it keeps the directory offset below
// 2'147'483'647 for the few KB of real data the update holds.
constexpr std::int32_t kClaimedLength = 1'900'000'000;

// Names taken from the demo library: a track and the album folder it lies in.
struct DemoNames {
  std::string Track;  // "Text/<artist>/<album>/<track>.zelvo"
  std::string Album;  // "Text/<artist>/<album>"
};

// Picks the first entry named Text/....zelvo. For "Text/A/B/t.zelvo" it returns that name and the
// album "Text/A/B", cut at the last slash.
DemoNames NamesOf(const fs::path& library) {
  TPAKFile archive;
  EXPECT_TRUE(archive.OpenArchive(library, OpenMode::ReadOnly));
  for (int i = 0; i < archive.EntryCount(); ++i) {
    const std::string name = archive.Name(i);
    if (name.starts_with("Text/") && name.ends_with(".zelvo")) return {name, name.substr(0, name.rfind('/'))};
  }
  // ADD_FAILURE marks the test failed but goes on, so the caller gets empty names.
  ADD_FAILURE() << "the demo library holds no track";
  return {};
}

void Put(int fd, std::int64_t offset, std::string_view bytes) {
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
}

// An update whose entry `big` claims kClaimedLength bytes: its data are a hole of the file,
// which stays a few KB on disk.
void WriteSparseUpdate(const fs::path& file, const std::string& big) {
  // Drops the regular entry named `big`, so that the name appears only once, as the record that
  // claims kClaimedLength bytes.
  std::vector<ArchiveEntry> entries = test::Without(UpdateEntries("2024-05-01", "", {}), big);
  std::string data;
  std::string directory;
  for (const ArchiveEntry& entry : entries) {
    // The data region starts at 16, just after the header, so each entry's offset is 16 plus the
    // bytes written before it.
    directory += test::ArchiveRecord(entry.name, static_cast<std::int32_t>(16 + data.size()),
                                     static_cast<std::int32_t>(entry.data.size()));
    data += entry.data;
  }
  directory += test::ArchiveRecord(big, static_cast<std::int32_t>(16 + data.size()), kClaimedLength);
  // The directory lies after the claimed data. With 40 bytes of real data it sits at 16 + 40 +
  // 1'900'000'000 = 1'900'000'056.
  const std::int64_t directoryOffset = 16 + static_cast<std::int64_t>(data.size()) + kClaimedLength;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // The header and real data go at the start. Nothing is written between them and the directory,
  // so that range stays a hole.
  Put(fd, 0, test::ArchiveHeader(test::kArchiveMagic, static_cast<std::int32_t>(directoryOffset),
                                 static_cast<std::int32_t>(directory.size())) + data);
  // Writing the directory past the hole sets the file's length without filling the hole.
  Put(fd, directoryOffset, directory);
  ::close(fd);
}

// One hostile update: `write` puts it at the given path using the demo's names, and `expected`
// with `detail` tell what the refusal must report.
struct HostileCase {
  std::string title;
  std::function<void(const fs::path& file, const DemoNames& demo)> write;
  CheckStatus expected;
  std::string detail;  // a piece of the reason the check gives
};

// Every case built here expects Damaged; only the entries and the reason differ.
HostileCase Entries(std::string title, std::function<std::vector<ArchiveEntry>(const DemoNames&)> entries,
                    std::string detail) {
  return {std::move(title),
          [entries](const fs::path& file, const DemoNames& demo) { test::WriteArchive(file, entries(demo)); },
          CheckStatus::Damaged, std::move(detail)};
}

// The update deletes the names in `deletions` (CR LF separated) and may carry `extra` entries too.
HostileCase Deleting(std::string title, std::string deletions, std::string detail,
                     std::vector<ArchiveEntry> extra = {}) {
  return Entries(
      std::move(title), [=](const DemoNames&) { return UpdateEntries("2024-05-01", deletions, extra); },
      std::move(detail));
}

// An update that carries an entry of that name (Text/... names are walked as tracks).
HostileCase Carrying(std::string title, std::function<std::string(const DemoNames&)> name, std::string detail) {
  return Entries(
      std::move(title), [=](const DemoNames& demo) { return UpdateEntries("2024-05-01", "", {{name(demo), "t"}}); },
      std::move(detail));
}

// An update with one "copy" or "move" line built from the demo's names.
HostileCase Operation(std::string title, std::string entry, std::function<std::string(const DemoNames&)> line,
                      std::string detail) {
  return Entries(
      std::move(title),
      [=](const DemoNames& demo) { return UpdateEntries("2024-05-01", "", {{entry, line(demo) + "\r\n"}}); },
      std::move(detail));
}

// The expected detail spells out the claimed size in digits, so it has to agree with
// kClaimedLength.
HostileCase Sparse(const std::string& big) {
  return {"a file of a few KB whose \"" + big + "\" claims 1.9 GB",
          [big](const fs::path& file, const DemoNames&) { WriteSparseUpdate(file, big); }, CheckStatus::Damaged,
          "\"" + big + "\" is 1900000000 bytes"};
}

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases = {
      Deleting("\"version\" deleted", "version\r\n", "no \"version\""),
      Deleting("\"version\" deleted in other letters", "VERSION\r\n", "no \"version\""),
      Operation("\"version\" moved away", "move", [](const DemoNames&) { return "version->Text/x=>version"; },
                "no \"version\""),
      Entries(
          "a chain of moves that ends without \"version\"",
          [](const DemoNames&) {
            // The first move takes "version" to Images/v and the second takes it on to Text/Old/v,
            // so the check must follow the chain to see that "version" is gone.
            return UpdateEntries("2024-05-01", "", {{"move", "version->Images=>v\r\nImages/v->Text/Old=>v\r\n"}});
          },
          "no \"version\""),
      Deleting("\"Text/info\" deleted", "Text/info\r\n", "no \"Text/info\""),
      Deleting("\"Text/info\" deleted and carried again: a cancel between would leave none", "Text/info\r\n",
               "no \"Text/info\"", {{"Text/info", "new welcome"}}),
      Operation("\"Text/info\" moved into a folder", "move", [](const DemoNames&) { return "Text/info->Text/A=>info"; },
                "no \"Text/info\""),
      Carrying("a track named with a backslash, read like one the album holds",
               [](const DemoNames& demo) { return demo.Album + "/x\\" + demo.Track.substr(demo.Album.size() + 1); },
               "backslash"),
      Carrying("a track named with a colon", [](const DemoNames& demo) { return demo.Album + "/c:x.zelvo"; }, "colon"),
      Carrying("an artist \"..\"", [](const DemoNames&) { return "Text/../B/t.zelvo"; }, "\"..\" part"),
      Carrying("an empty album part", [](const DemoNames&) { return "Text/A//t.zelvo"; }, "empty part"),
      Carrying("CR LF in a track's name", [](const DemoNames& demo) { return demo.Album + "/x\r\ny.zelvo"; },
               "control character"),
      Carrying("a control character in a track's name", [](const DemoNames& demo) { return demo.Album + "/x\x01.zelvo"; },
               "control character"),
      Operation("a copy onto a name with a trailing \"/\"", "copy",
                [](const DemoNames& demo) { return demo.Track + "->Text/A/B=>"; }, "empty part"),
      Operation("a copy into a folder with an empty part", "copy",
                [](const DemoNames& demo) { return demo.Track + "->Text//A=>x.zelvo"; }, "empty part"),
      Operation("a move onto \"..\"", "move", [](const DemoNames& demo) { return demo.Track + "->Text/A=>.."; },
                "\"..\" part"),
      Operation("a copy onto a name with a backslash", "copy",
                [](const DemoNames& demo) { return demo.Track + "->Text/A=>x\\y.zelvo"; }, "backslash"),
      {"a date its record cannot hold",
       [](const fs::path& file, const DemoNames&) {
         // The length of this date is what the title says its record cannot hold; the check must
         // refuse it before writing anything.
         test::WriteArchive(file, UpdateEntries(std::string(113, 'd'), "", {}));
       },
       CheckStatus::Damaged, "does not fit"},
      {"a byte changed after the digest was made",
       [](const fs::path& file, const DemoNames& demo) {
         // WithDigest records the digest of the entries as they are here, so the later edit leaves
         // the file disagreeing with its own digest.
         std::vector<ArchiveEntry> entries = test::WithDigest(UpdateEntries("2024-05-01", "", {{demo.Track, "text"}}));
         // One byte of one entry changes after the digest is made, so the check must report a
         // sha256 mismatch.
         entries[5].data = "texT";
         test::WriteArchive(file, entries);
       },
       CheckStatus::Damaged, "sha256"},
  };
  // Each of these names in turn becomes the entry that claims 1.9 GB, so none of them is read
  // whole.
  for (const char* big : {"update", "version", "date", "score", "delete", "copy", "move", "sha256"}) {
    cases.push_back(Sparse(big));
  }
  return cases;
}

// directory_iterator gives no fixed order, so the names are sorted before two listings are
// compared.
std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ru_maxrss is the peak resident size, in kilobytes on Linux. It never falls, so its growth over
// all the cases shows whether any case allocated what it claimed.
long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(HostileUpdates, EachIsRefusedBeforeAnythingChanges) {
  const test::TempFolder folder;
  const fs::path library = folder / "zelvo.dat";
  // ZELVO_DEMO_LIBRARY is the demo library's path, and the copy keeps the original untouched.
  fs::copy_file(ZELVO_DEMO_LIBRARY, library);
  const std::string before = test::ReadFile(library);
  const DemoNames demo = NamesOf(library);
  const fs::path file = folder / "u.udt";
  // The update file exists before the listing is taken, so rewriting it in each case adds no name
  // to the folder.
  test::WriteFile(file, "");
  const std::vector<std::string> listing = FolderListing(folder.Path());
  const long memoryBefore = PeakMemoryKb();
  for (const HostileCase& c : HostileCases()) {
    // Every case overwrites the same update file.
    c.write(file, demo);
    TPAKFile libraryArchive;
    // The library is opened afresh for each case and closed again before its bytes are compared.
    ASSERT_TRUE(libraryArchive.OpenArchive(library, OpenMode::ReadWrite));
    TPAKFile updateArchive;
    const ApplyResult result = ApplyUpdate(libraryArchive, updateArchive, file, {}, {});
    EXPECT_EQ(result.Status, ApplyStatus::Refused) << c.title << ": " << result.Error;
    EXPECT_EQ(result.Check.Status, c.expected) << c.title << ": " << result.Check.Detail;
    EXPECT_NE(result.Check.Detail.find(c.detail), std::string::npos) << c.title << ": " << result.Check.Detail;
    // A refused application must leave the update archive closed.
    EXPECT_FALSE(updateArchive.IsOpen()) << c.title;
    libraryArchive.CloseAll();
    EXPECT_EQ(test::ReadFile(library), before) << c.title;
    EXPECT_EQ(FolderListing(folder.Path()), listing) << c.title;
    // The bound of 200 * 1024 KB is about 200 MB, far below the 1.9 GB a sparse case claims.
    EXPECT_LT(PeakMemoryKb() - memoryBefore, 200 * 1024) << c.title;
  }
}

// The same demo library takes a sound update with the same kinds of content.
TEST(HostileUpdates, ASoundUpdateOfTheSameKindsIsApplied) {
  const test::TempFolder folder;
  const fs::path library = folder / "zelvo.dat";
  fs::copy_file(ZELVO_DEMO_LIBRARY, library);
  const DemoNames demo = NamesOf(library);
  // The track's file name alone, without its album folder and the slash after it.
  const std::string track = demo.Track.substr(demo.Album.size() + 1);
  test::WriteArchive(folder / "u.udt",
                     test::WithDigest(UpdateEntries(
                         "2024-05-01", "Images/none.jpg\r\n",
                         {{"copy", demo.Track + "->Text/A/B=>" + track + "\r\n"},
                          {"move", demo.Track + "->" + demo.Album + "=>moved.zelvo\r\n"},
                          {"Text/info", "new welcome"},
                          {demo.Album + "/x.zelvo", "t"}})));
  TPAKFile libraryArchive;
  ASSERT_TRUE(libraryArchive.OpenArchive(library, OpenMode::ReadWrite));
  TPAKFile updateArchive;
  const ApplyResult result = ApplyUpdate(libraryArchive, updateArchive, folder / "u.udt", {}, {});
  ASSERT_EQ(result.Status, ApplyStatus::Completed) << result.Check.Detail << result.Error;
  // A completed application must also have had its digest checked, not just have passed
  // unverified.
  EXPECT_FALSE(result.Check.Unverified);
  EXPECT_TRUE(libraryArchive.HasEntry("Text/A/B/" + track));
  EXPECT_TRUE(libraryArchive.HasEntry(demo.Album + "/moved.zelvo"));
  EXPECT_EQ(libraryArchive.ReadEntry("Text/info"), "new welcome");
}

}  // namespace
}  // namespace zelvo::update
