// build-update and apply-update as users run them. For the demo library and changed copies
// of it, applying the update built from OLD and NEW to OLD gives NEW's entries, names and
// bytes (the applied-update record aside).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "core/library/archive/pak_file.h"
#include "core/library/catalogue/library_tree.h"
#include "core/text/cp1251.h"
#include "pack_runner.h"
#include "support/archive_names.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;
using test::ArchiveEntry;
using Entries = std::vector<ArchiveEntry>;

// Reads every entry in archive order as a name and raw bytes. A failed open is recorded through
// EXPECT_TRUE, but the function still returns whatever it could read.
Entries ReadEntries(const fs::path& file) {
  TPAKFile archive;
  EXPECT_TRUE(archive.OpenArchive(file, OpenMode::ReadOnly));
  Entries entries;
  for (int i = 0; i < archive.EntryCount(); ++i) entries.push_back({archive.Name(i), archive.ReadEntry(i)});
  return entries;
}

// The entries sorted by name, without applied-update records, for comparing contents.
std::vector<std::pair<std::string, std::string>> Contents(const Entries& entries) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const ArchiveEntry& entry : entries) {
    // apply-update adds "update/" records, so they are dropped here to compare only the library's
    // own contents.
    if (!entry.name.starts_with("update/")) contents.emplace_back(entry.name, entry.data);
  }
  // Sorting by name and then data makes the comparison independent of the order the writer used.
  std::sort(contents.begin(), contents.end());
  return contents;
}

// A library's "score" holds its counts; changed copies get theirs recounted.
Entries Recounted(Entries entries) {
  std::vector<std::string> names;
  for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
  const LibraryTree tree(names);
  int albums = 0, texts = 0;
  for (const std::string& artist : tree.Artists()) {
    albums += static_cast<int>(tree.AlbumsOf(artist).size());
    texts += tree.TextCount(artist);
  }
  for (ArchiveEntry& entry : entries) {
    if (entry.name == "score")
      entry.data = std::to_string(tree.Artists().size()) + "\r\n" + std::to_string(albums) + "\r\n" +
                   std::to_string(texts) + "\r\n";
  }
  return entries;
}

// Returns the first entry in list order whose name has the prefix and the suffix, or nullptr. The
// changes below dereference the result directly, so the demo library must hold a match for each
// call.
ArchiveEntry* Find(Entries& entries, const std::string& prefix, const std::string& suffix = "") {
  for (ArchiveEntry& entry : entries) {
    if (entry.name.starts_with(prefix) && entry.name.ends_with(suffix)) return &entry;
  }
  return nullptr;
}

// With a prefix ending in "/" this removes a whole folder, subfolders included.
void Erase(Entries& entries, const std::string& prefix) {
  std::erase_if(entries, [&](const ArchiveEntry& entry) { return entry.name.starts_with(prefix); });
}

// title labels the failure messages; apply edits a copy of the demo's entries in place before they
// are recounted.
struct Change {
  const char* title;
  void (*apply)(Entries&);
};

const std::vector<Change>& Changes() {
  // Captureless lambdas convert to the plain function pointer that Change holds; the static list
  // is built on first use.
  static const std::vector<Change> changes = {
      {"nothing changed", [](Entries&) {}},
      {"a text replaced, one deleted, one added to a new album of a new artist",
       [](Entries& e) {
         // The first text found gets new bytes, so the update must carry a replaced text.
         Find(e, "Text/", ".zelvo")->data = "\x41\x42\x43";
         // Removes the entry that follows the first ".zelvo" entry in archive order. This needs
         // that entry not to be the last one.
         e.erase(std::find_if(e.begin(), e.end(), [](const ArchiveEntry& x) { return x.name.ends_with(".zelvo"); }) + 1);
         // The info lines are artist, album, year and picture name, and the picture name matches
         // the two images added below.
         e.push_back({"Text/New artist/First album/info", "New artist\r\nFirst album\r\n2024\r\nnew.jpg\r\n"});
         e.push_back({"Text/New artist/First album/One.zelvo", "scrambled"});
         e.push_back({"Images/new.jpg", "new cover"});
         e.push_back({"Images/Big/new.jpg", "new large cover"});
       }},
      {"descriptions, lists, pictures and the welcome text changed, no text",
       [](Entries& e) {
         Find(e, "Text/info")->data += "<p>more</p>";
         Find(e, "Text/", "/zelvo_img")->data = "another picture";
         // The picture entry's folder is its artist folder: dropping the 9 characters of
         // "zelvo_img" from "Text/X/zelvo_img" leaves "Text/X/", and appending "info" gives
         // "Text/X/info".
         const std::string picture = Find(e, "Text/", "/zelvo_img")->name;
         Find(e, picture.substr(0, picture.size() - 9) + "info")->data += "<p>artist</p>";
         for (ArchiveEntry& entry : e) {
           // Every album list gets an extra first line, so all lists differ between old and new.
           if (entry.name.ends_with("/list")) entry.data = "-- CD --\r\n" + entry.data;
         }
         Find(e, "Images/Big/")->data = "replaced large cover";
       }},
      {"an artist removed, a text renamed in letter case",
       [](Entries& e) {
         const std::string picture = Find(e, "Text/", "/zelvo_img")->name;
         // Erases the picture's folder and everything under it, which takes away one artist.
         Erase(e, picture.substr(0, picture.size() - 9));
         ArchiveEntry* track = Find(e, "Text/", ".zelvo");
         const std::size_t file = track->name.rfind('/') + 1;
         // For "Text/A/B/song.zelvo", file points after the last '/'. The length size - file - 6
         // leaves out ".zelvo", so only "song" changes case. Only the case of the name changes,
         // which tests renames that differ in letter case alone.
         track->name = track->name.substr(0, file) + UpperText(track->name.substr(file, track->name.size() - file - 6)) +
                       ".zelvo";
       }},
      {"most of the library deleted",
       [](Entries& e) {
         // Keeps only the "Text/" entries whose name length is a multiple of three, together with
         // every entry outside "Text/".
         std::erase_if(e, [](const ArchiveEntry& x) { return x.name.starts_with("Text/") && x.name.size() % 3 != 0; });
       }},
  };
  return changes;
}

// The demo library is built once per suite into a shared folder; each test writes its own files
// into folder_.
class UpdateCommands : public ::testing::Test {
 protected:
  // Runs build-library on the demo sources under ZELVO_SOURCE_DIR, which must be set in the
  // environment.
  static void SetUpTestSuite() {
    dir_ = new TempFolder;
    const PackRun run = RunPack({"build-library", (fs::path(std::getenv("ZELVO_SOURCE_DIR")) / "demo").string(),
                                 Demo().string()});
    ASSERT_EQ(run.Code, 0) << run.Err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path Demo() { return dir_->Path() / "demo.dat"; }
  std::string Old() const { return (folder_ / "old.dat").string(); }
  std::string Udt() const { return (folder_ / "u.udt").string(); }

  // Old(): a copy of the demo library; Udt(): the update, dated 2024-06-01, that adds the
  // track Text/A/B/T.zelvo with these bytes to it.
  void BuildUpdateAddingATrack(const std::string& bytes) {
    // Leaves old.dat, new.dat and u.udt in folder_ for the test to apply or alter.
    WriteOldAndNew(bytes);
    const PackRun build = RunPack({"build-update", Old(), (folder_ / "new.dat").string(), Udt(), "--date", "2024-06-01"});
    ASSERT_EQ(build.Code, 0) << build.Err;
  }

  // old.dat: the demo library; new.dat: the same with one text (Text/A/B/T.zelvo) added.
  void WriteOldAndNew(const std::string& trackBytes = "t") {
    // new.dat is the demo plus the added text, recounted so its score agrees with its entries.
    Entries changed = ReadEntries(Demo());
    changed.push_back({"Text/A/B/T.zelvo", trackBytes});
    test::WriteArchive(folder_ / "new.dat", Recounted(changed));
    // copy_file without options throws if old.dat exists, so this helper can run only once per
    // test.
    fs::copy_file(Demo(), folder_ / "old.dat");
  }

  TempFolder folder_;
  // Static because the suite-level setup, which runs before any fixture object exists, fills it
  // in.
  static TempFolder* dir_;
};

TempFolder* UpdateCommands::dir_ = nullptr;

TEST_F(UpdateCommands, ApplyingTheBuiltUpdateGivesTheNewLibrary) {
  for (const Change& change : Changes()) {
    Entries changed = ReadEntries(Demo());
    change.apply(changed);
    changed = Recounted(changed);
    test::WriteArchive(folder_ / "new.dat", changed);
    // The loop reuses folder_, so each change overwrites old.dat with a fresh copy of the demo.
    fs::copy_file(Demo(), folder_ / "old.dat", fs::copy_options::overwrite_existing);
    const PackRun build = RunPack({"build-update", (folder_ / "old.dat").string(), (folder_ / "new.dat").string(),
                                   (folder_ / "u.udt").string(), "--date", "2024-06-01"});
    ASSERT_EQ(build.Code, 0) << change.title << ": " << build.Err;
    const PackRun apply = RunPack({"apply-update", (folder_ / "old.dat").string(), (folder_ / "u.udt").string()});
    ASSERT_EQ(apply.Code, 0) << change.title << ": " << apply.Err;
    EXPECT_NE(apply.Err.find("The program was updated successfully!"), std::string::npos) << apply.Err;
    // Compares the applied library with the expected entries, without the "update/" records, per
    // Contents.
    EXPECT_EQ(Contents(ReadEntries(folder_ / "old.dat")), Contents(changed)) << change.title;
    EXPECT_EQ(RunPack({"verify", (folder_ / "old.dat").string()}).Code, 0) << change.title;
  }
}

// The log names the added text as "artist - title (album)", which for Text/A/B/T.zelvo is "A - T
// (B)". A second apply of the same dated update fails and leaves the bytes alone, and --allupdate
// applies it anyway.
TEST_F(UpdateCommands, ApplyLogsAddedTextsAndRefusesTheSameUpdateTwice) {
  BuildUpdateAddingATrack("t");
  const std::string old = Old();
  const std::string udt = Udt();
  const PackRun first = RunPack({"apply-update", old, udt});
  EXPECT_NE(first.Err.find("] Added: A - T (B)"), std::string::npos) << first.Err;
  EXPECT_NE(first.Err.find("Texts: 1"), std::string::npos) << first.Err;
  const std::string applied = ReadFile(old);
  const PackRun second = RunPack({"apply-update", old, udt});
  EXPECT_EQ(second.Code, 1);
  EXPECT_NE(second.Err.find("already updated with the update file \"2024-06-01\""), std::string::npos) << second.Err;
  EXPECT_EQ(ReadFile(old), applied);
  EXPECT_EQ(RunPack({"apply-update", old, udt, "--allupdate"}).Code, 0);
}

// Each case must fail with code 1 and a message naming the fault. Afterwards old.dat keeps its
// bytes and no u.udt has been written.
TEST_F(UpdateCommands, RefusalsNameTheFaultAndChangeNothing) {
  fs::copy_file(Demo(), folder_ / "old.dat");
  const std::string old = (folder_ / "old.dat").string();
  const std::string before = ReadFile(old);
  WriteFile(folder_ / "empty.udt", "");
  struct Refusal {
    std::vector<std::string> args;
    const char* message;
  };
  Entries withoutWelcome = ReadEntries(Demo());
  Erase(withoutWelcome, "Text/info");
  test::WriteArchive(folder_ / "without-welcome.dat", withoutWelcome);
  Entries unreachable = ReadEntries(Demo());
  // A backslash in an entry name is refused when building the update, with the name named.
  unreachable.push_back({"Text/A/B/x\\y.zelvo", "t"});
  test::WriteArchive(folder_ / "unreachable.dat", unreachable);
  fs::create_directory(folder_ / "folder.udt");
  ASSERT_EQ(::mkfifo((folder_ / "fifo.udt").c_str(), 0600), 0);
  const std::vector<Refusal> refusals = {
      {{"apply-update", old, (folder_ / "none.udt").string()}, "file not found"},
      {{"apply-update", old, (folder_ / "folder.udt").string()}, "the update file is a folder, not an update"},
      {{"apply-update", old, (folder_ / "fifo.udt").string()}, "the update file is a FIFO (named pipe), not an update"},
      {{"apply-update", old, "/dev/null"}, "the update file is a device, not an update"},
      {{"apply-update", old, (folder_ / "empty.udt").string()}, "damaged"},
      {{"apply-update", old, old}, "the update file is the library itself, not an update"},
      {{"build-update", old, old, (folder_ / "u.udt").string(), "--date", "../x"}, "must not"},
      {{"build-update", old, old, (folder_ / "u.udt").string(), "--date", "a:b"}, "must not"},
      {{"build-update", old, (folder_ / "unreachable.dat").string(), (folder_ / "u.udt").string(), "--date", "d"},
       "the name holds a backslash"},
      {{"build-update", old, (folder_ / "without-welcome.dat").string(), (folder_ / "u.udt").string(), "--date", "d"},
       "which an update cannot take away"},
  };
  for (const Refusal& refusal : refusals) {
    const PackRun run = RunPack(refusal.args);
    // args[2] is the update file for apply-update and the new library for build-update, enough to
    // tell the cases apart.
    EXPECT_EQ(run.Code, 1) << refusal.args[2];
    EXPECT_NE(run.Err.find(refusal.message), std::string::npos) << run.Err;
  }
  EXPECT_EQ(ReadFile(old), before);
  EXPECT_FALSE(fs::exists(folder_ / "u.udt"));
}

// build-update ends the update with the SHA-256 digest of its other entries: a byte
// changed on the way is refused as damage; an update without the digest is applied as
// before, with a note that it could not be checked.
TEST_F(UpdateCommands, TheDigestFindsDamageAndItsAbsenceIsNoted) {
  BuildUpdateAddingATrack("the text");
  const std::string old = Old();
  const std::string udt = Udt();
  Entries update = ReadEntries(udt);
  // The digest is the last entry of the update.
  ASSERT_EQ(update.back().name, "sha256");
  EXPECT_EQ(update.back().data.size(), 66u);
  const std::string before = ReadFile(old);

  std::string damaged = ReadFile(udt);
  // Changes one byte of the added text inside the update file. This relies on "the text" appearing
  // there byte for byte.
  damaged[damaged.find("the text")] = 'T';
  WriteFile(folder_ / "damaged.udt", damaged);
  const PackRun refused = RunPack({"apply-update", old, (folder_ / "damaged.udt").string()});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_NE(refused.Err.find("damaged"), std::string::npos) << refused.Err;
  EXPECT_NE(refused.Err.find("sha256"), std::string::npos) << refused.Err;
  EXPECT_EQ(ReadFile(old), before);

  // Dropping the digest entry gives an update that is applied without a check, with a note saying
  // so.
  update.pop_back();
  test::WriteArchive(folder_ / "unchecked.udt", update);
  const PackRun unchecked = RunPack({"apply-update", old, (folder_ / "unchecked.udt").string()});
  EXPECT_EQ(unchecked.Code, 0) << unchecked.Err;
  EXPECT_NE(unchecked.Err.find("no SHA-256 digest"), std::string::npos) << unchecked.Err;

  // --allupdate is needed because the unchecked update has already applied this date; with the
  // digest present, nothing about it is printed.
  const PackRun checked = RunPack({"apply-update", old, udt, "--allupdate"});
  EXPECT_EQ(checked.Code, 0) << checked.Err;
  EXPECT_EQ(checked.Err.find("digest"), std::string::npos) << checked.Err;
  EXPECT_NE(RunPack({"--help"}).Out.find("it is no signature"), std::string::npos);
}

// The last output, with "." in it, points at old.dat, as do the symlink and the hard link to
// new.dat. Refusal is by the file itself, not by its spelling, and inputs and the symlink are left
// as they were.
TEST_F(UpdateCommands, BuildUpdateRefusesToWriteOverItsInputs) {
  WriteOldAndNew();
  fs::create_symlink(folder_ / "old.dat", folder_ / "link-to-old.udt");
  fs::create_hard_link(folder_ / "new.dat", folder_ / "same-as-new.udt");
  const std::string old = (folder_ / "old.dat").string();
  const std::string fresh = (folder_ / "new.dat").string();
  const std::string oldBytes = ReadFile(old);
  const std::string newBytes = ReadFile(fresh);
  for (const std::string& output : {old, fresh, (folder_ / "link-to-old.udt").string(),
                                    (folder_ / "same-as-new.udt").string(), (folder_ / "." / "old.dat").string()}) {
    const PackRun run = RunPack({"build-update", old, fresh, output, "--date", "2024-06-01"});
    EXPECT_EQ(run.Code, 1) << output;
    EXPECT_NE(run.Err.find("is the input"), std::string::npos) << output << ": " << run.Err;
  }
  EXPECT_EQ(ReadFile(old), oldBytes);
  EXPECT_EQ(ReadFile(fresh), newBytes);
  EXPECT_TRUE(fs::is_symlink(folder_ / "link-to-old.udt"));
}

// The library's own file, under any name, or the new library an application writes beside
// it, named as the update: refused before the library is opened for writing, nothing removed.
TEST_F(UpdateCommands, ApplyUpdateRefusesTheLibraryAndItsPendingFile) {
  WriteOldAndNew();
  const std::string old = (folder_ / "old.dat").string();
  const std::string pending = old + ".update-pending";
  // The update is written under the name the pending new library takes beside old.dat.
  ASSERT_EQ(RunPack({"build-update", old, (folder_ / "new.dat").string(), pending, "--date", "2024-06-01"}).Code, 0);
  fs::create_symlink(folder_ / "old.dat", folder_ / "link.udt");
  const std::string before = ReadFile(old);
  const std::string update = ReadFile(pending);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {old, "the update file is the library itself"},
      {(folder_ / "link.udt").string(), "the update file is the library itself"},
      {pending, "the update file is the unfinished new library of an interrupted update"},
  };
  for (const auto& [name, message] : cases) {
    const PackRun run = RunPack({"apply-update", old, name});
    EXPECT_EQ(run.Code, 1) << name;
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    // No "in use" message shows the refusal came before the library was opened for writing.
    EXPECT_EQ(run.Err.find("in use"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(ReadFile(old), before);
  EXPECT_EQ(ReadFile(pending), update);
}

TEST_F(UpdateCommands, StalePendingFileIsRemovedAndSaid) {
  WriteOldAndNew();
  const std::string old = (folder_ / "old.dat").string();
  const std::string udt = (folder_ / "u.udt").string();
  ASSERT_EQ(RunPack({"build-update", old, (folder_ / "new.dat").string(), udt, "--date", "2024-06-01"}).Code, 0);
  // Stands for a pending file left behind. apply-update must remove it, say so, and still succeed.
  WriteFile(old + ".update-pending", std::string(4096, 'p'));  // left by a killed application
  const PackRun run = RunPack({"apply-update", old, udt});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Err.find("removed " + old + ".update-pending, the unfinished new library of an interrupted update"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(fs::exists(old + ".update-pending"));
}

}  // namespace
}  // namespace zelvo::testing
