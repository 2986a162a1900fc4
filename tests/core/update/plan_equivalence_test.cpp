// The engine plans an application over the directory and writes the library once; the
// result must be byte for byte what the same update gives when applied entry by entry with
// the archive's own DeleteEntry and AddEntry, completed or cancelled at any check point.
#include <gtest/gtest.h>

#include "bench/in_place_update.h"
#include "core/update/apply_update.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

using test::ArchiveEntry;
using test::UpdateEntries;

// One update to apply: deletions becomes the text of the "delete" entry, with names separated by
// CRLF. Extra is appended after the control entries that UpdateEntries builds, so it may hold
// "copy" or "move" lists or entries to add.
struct UpdateCase {
  const char* title;
  std::string deletions;
  std::vector<ArchiveEntry> extra;
};

// Named once because one case deletes this track and then adds it back under the same name.
const std::string kTrack = "Text/Abba/Gold/SOS.zelvo";

// Every case starts from the same library. Together they touch names that are missing, names that
// differ only in letter case (IMAGES/GOLD.JPG, TEXT/ABBA/GOLD) and names already taken by a copy
// or move target. "copy" and "move" lines take the form source->folder=>name.
std::vector<UpdateCase> UpdateCases() {
  return {
      {"deletions, some of missing names", "Text/Abba/Gold/SOS.zelvo\r\nnothing/here\r\nIMAGES/GOLD.JPG\r\n", {}},
      {"a copy onto an existing target and one from a missing source", "",
       {{"copy", "Text/Abba/Gold/SOS.zelvo->Text/Abba/Arrival=>Fernando.zelvo\r\n"
                 "Text/none.zelvo->Text/Abba/Arrival=>none.zelvo\r\n"
                 "Text/Abba/Gold/SOS.zelvo->Text/Abba/Live=>SOS.zelvo\r\n"}}},
      {"moves, onto an existing target too", "",
       {{"move", "Text/Abba/Gold/SOS.zelvo->Text/Abba/Arrival=>SOS.zelvo\r\n"
                 "Text/Abba/Gold/Waterloo.zelvo->Text/Abba/Arrival=>Fernando.zelvo\r\n"
                 "Text/missing.zelvo->Text/x=>y.zelvo\r\n"}}},
      {"a move and a copy onto their own source, in another case", "",
       {{"copy", "Text/Abba/Gold/SOS.zelvo->TEXT/ABBA/GOLD=>sos.zelvo\r\n"},
        {"move", "Text/Abba/Gold/Waterloo.zelvo->Text/Abba/Gold=>WATERLOO.ZELVO\r\n"}}},
      {"one name deleted and added again", kTrack + "\r\n",
       {{kTrack, "new SOS"}}},
      {"an album with info but no track", "",
       {{"Text/Abba/Gold/info", "replaced info"}, {"Text/Abba/Visitors/info", "new album info"},
        {"Text/Abba/Visitors/list", "One\r\n"}}},
      {"covers replaced and added", "",
       {{"Images/gold.jpg", std::string(300, 'n')}, {"Images/Big/gold.jpg", std::string(200, 'N')},
        {"Images/new.jpg", "new"}}},
      {"welcome text, artist info and picture, album info, list and tracks", "Text/Abba/Gold/list\r\n",
       {{"Text/info", "new welcome"}, {"Text/Abba/info", "new Abba"}, {"Text/Abba/zelvo_img", "picture"},
        {"Text/Abba/Gold/info", "Abba\r\nGold\r\n1993\r\ngold.jpg\r\n"}, {"Text/Abba/Gold/list", "Waterloo\r\nSOS\r\n"},
        {"Text/Abba/Gold/sos.zelvo", "sos in lower case"}, {"Text/New/Album/T1.zelvo", "t1"},
        {"Text/New/Album/T2.zelvo", ""}}},
      {"everything at once", "Text/Abba/Arrival/Fernando.zelvo\r\n",
       {{"copy", "Text/Abba/Gold/SOS.zelvo->Text/Abba/Copies=>SOS.zelvo\r\n"},
        {"move", "Images/gold.jpg->Images=>gold2.jpg\r\n"},
        {"Images/gold.jpg", "g"}, {"Text/info", "w"}, {"Text/Abba/Copies/SOS.zelvo", "replaced copy"}}},
  };
}

// A library whose header's reserved bytes and records' bytes after the names' zeros are not
// zero: both must be kept as they are.
std::string LibraryWithLeftoverBytes() {
  std::string bytes = test::EncodeArchive(test::SmallLibrary());
  bytes[6] = 'r';
  bytes[7] = 'R';
  // The directory's offset is read from byte 8, and every 128 bytes from there to the end of the
  // file are treated as one record.
  const std::int32_t directory = test::Int32At(bytes, 8);
  for (std::size_t record = static_cast<std::size_t>(directory); record < bytes.size(); record += 128) {
    bytes[record + 118] = '~';
  }
  return bytes;
}

// Each helper writes the library from the given bytes into its own file (engine.dat or
// reference.dat) and rewrites u.udt, so every call starts from the same state.
class PlanEquivalenceTest : public ::testing::Test {
 protected:
  // The library after the engine's application, cancelled at the check point `cancelAt`
  // (0: never).
  std::string ByEngine(const std::string& library, const UpdateCase& c, int cancelAt) {
    test::WriteFile(folder_ / "engine.dat", library);
    test::WriteArchive(folder_ / "u.udt", UpdateEntries("2024-05-01", c.deletions, c.extra));
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(folder_ / "engine.dat", OpenMode::ReadWrite));
    TPAKFile update;
    int checks = 0;
    ApplyCallbacks callbacks;
    // Counts every check point. With cancelAt 0 it never returns true, because checks is already 1
    // at the first call; with cancelAt 3 only the third call cancels.
    callbacks.Steps.CancelRequested = [&] { return ++checks == cancelAt; };
    // The update object goes in unopened, with the file's path, whereas InPlace opens it itself.
    const ApplyResult result = ApplyUpdate(archive, update, folder_ / "u.udt", {}, callbacks);
    EXPECT_EQ(result.Status, cancelAt == 0 ? ApplyStatus::Completed : ApplyStatus::Cancelled)
        << c.title << ": " << result.Error << result.Check.Detail;
    return test::ReadFile(folder_ / "engine.dat");
  }

  // The same entry by entry; counts the check points.
  std::string InPlace(const std::string& library, const UpdateCase& c, int cancelAt, int* checkPoints = nullptr) {
    test::WriteFile(folder_ / "reference.dat", library);
    test::WriteArchive(folder_ / "u.udt", UpdateEntries("2024-05-01", c.deletions, c.extra));
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(folder_ / "reference.dat", OpenMode::ReadWrite));
    TPAKFile update;
    EXPECT_TRUE(update.OpenArchive(folder_ / "u.udt", OpenMode::ReadOnly));
    int checks = 0;
    // Uses the same counter as the engine, so check point n means the same moment in both. After
    // an uncancelled run, checks holds the number of check points.
    bench::ApplyUpdateInPlace(archive, update, [&] { return ++checks == cancelAt; });
    if (checkPoints) *checkPoints = checks;
    archive.CloseAll();
    return test::ReadFile(folder_ / "reference.dat");
  }

  test::TempFolder folder_;
};

TEST_F(PlanEquivalenceTest, CompletedApplicationsEqualTheInPlaceSequence) {
  // The second library also shows that leftover header and record bytes end up as the in-place
  // sequence leaves them.
  for (const std::string& library : {test::EncodeArchive(test::SmallLibrary()), LibraryWithLeftoverBytes()}) {
    for (const UpdateCase& c : UpdateCases()) {
      const std::string expected = InPlace(library, c, 0);
      // Every case must change the library; otherwise an engine that wrote nothing would match as
      // well.
      EXPECT_NE(expected, library) << c.title;
      EXPECT_EQ(ByEngine(library, c, 0), expected) << c.title;
    }
  }
}

TEST_F(PlanEquivalenceTest, CancelledAtEveryCheckPointEqualsTheInPlaceSequenceStoppedThere) {
  const std::string library = test::EncodeArchive(test::SmallLibrary());
  for (const UpdateCase& c : UpdateCases()) {
    int checkPoints = 0;
    // An uncancelled run only to learn how many check points this case has; its resulting bytes
    // are not used.
    InPlace(library, c, 0, &checkPoints);
    // For a case with three check points, the engine is cancelled at 1, 2 and 3 in turn, each time
    // on a fresh copy of the library.
    for (int at = 1; at <= checkPoints; ++at) {
      EXPECT_EQ(ByEngine(library, c, at), InPlace(library, c, at)) << c.title << ", cancelled at check point " << at;
    }
  }
}

}  // namespace
}  // namespace zelvo::update
