// The check of an update file: every refusal with its status, the switches that lift two
// of them, and the summary with the range the progress runs through.
#include <gtest/gtest.h>

#include <cctype>

#include "core/update/update_check.h"
#include "core/update/update_digest.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

using test::ArchiveEntry;
using test::EncodeArchive;
using test::UpdateEntries;
using test::Without;

struct CheckCase {
  const char* title;
  std::string bytes;
  UpdateOptions options;
  CheckStatus expected;
};

std::string Update(const std::vector<ArchiveEntry>& extra, const std::string& date = "2024-05-01",
                   const std::string& deletions = "") {
  return EncodeArchive(UpdateEntries(date, deletions, extra));
}

// Replaces a control entry's text by dropping the fixture's entry of that name and appending the
// new one last, so the directory order changes too.
std::string WithEntry(const std::string& name, const std::string& data) {
  std::vector<ArchiveEntry> entries = Without(UpdateEntries("2024-05-01", "", {}), name);
  entries.push_back({name, data});
  return EncodeArchive(entries);
}

std::string Lacking(const std::string& name) { return EncodeArchive(Without(UpdateEntries("2024-05-01", "", {}), name)); }

std::vector<CheckCase> CheckCases() {
  const UpdateOptions plain;
  // As the cases using them show, the first field lets an already-applied date pass and the second
  // lets any version pass.
  const UpdateOptions anyVersion{false, true};
  const UpdateOptions again{true, false};
  std::string compressed = EncodeArchive({});
  // An empty archive whose first six bytes are overwritten to mark the compressed kind, which is
  // refused as Damaged like any unreadable file.
  compressed.replace(0, 6, std::string("PACZ\0\0", 6));
  // 2020-01-01 counts as applied because SmallLibrary holds "update/2020-01-01"; "2020-01-01X"
  // differs by more than letter case and passes. A 112-character date gives a record name of 7 +
  // 112 = 119 characters, the same length as the longest deletion line below, while 113 is
  // refused.
  return {
      {"a sound update", Update({}), plain, CheckStatus::Passed},
      {"a file of length 0", "", plain, CheckStatus::Damaged},
      {"not an archive", "just some text, long enough for a header", plain, CheckStatus::Damaged},
      {"the compressed kind", compressed, plain, CheckStatus::Damaged},
      {"a record beyond the end",
       test::ArchiveHeader(test::kArchiveMagic, 16, 128) + test::ArchiveRecord("update", 16, 1000), plain,
       CheckStatus::Damaged},
      {"a library copy without \"update\"", EncodeArchive(test::SmallLibrary()), plain, CheckStatus::NotUpdate},
      {"version 2.10", WithEntry("version", "2.10\r\n"), plain, CheckStatus::WrongVersion},
      {"version 2.10 with -allversionupdate", WithEntry("version", "2.10\r\n"), anyVersion, CheckStatus::Passed},
      {"no version", Lacking("version"), plain, CheckStatus::WrongVersion},
      {"already applied", Update({}, "2020-01-01"), plain, CheckStatus::AlreadyApplied},
      {"already applied, with -allupdate", Update({}, "2020-01-01"), again, CheckStatus::Passed},
      {"a record differing in case is another update", Update({}, "2020-01-01X"), plain, CheckStatus::Passed},
      {"no date", Lacking("date"), plain, CheckStatus::Damaged},
      {"an empty date", Update({}, ""), plain, CheckStatus::Damaged},
      {"no score", Lacking("score"), plain, CheckStatus::Damaged},
      {"a score of two lines", WithEntry("score", "1\r\n2\r\n"), plain, CheckStatus::Damaged},
      {"a score line that is not a number", WithEntry("score", "1\r\n2\r\nmany\r\n"), plain, CheckStatus::Damaged},
      {"a negative score", WithEntry("score", "1\r\n2\r\n-3\r\n"), plain, CheckStatus::Damaged},
      {"no delete", Lacking("delete"), plain, CheckStatus::Damaged},
      {"a track without its .zelvo entry", Update({{"Text/A/B/cover.jpg", "x"}}), plain, CheckStatus::Damaged},
      {"a cover listed without its entry", Update({{"Images/x.zelvo", "x"}}), plain, CheckStatus::Damaged},
      {"a date too long for the record \"update/\" + date", Update({}, std::string(113, 'd')), plain,
       CheckStatus::Damaged},
      {"the longest date a record holds", Update({}, std::string(112, 'd')), plain, CheckStatus::Passed},
      {"a copy onto a name that does not fit",
       Update({{"copy", "Text/Abba/Gold/SOS.zelvo->Text/" + std::string(120, 'n') + "=>SOS.zelvo\r\n"}}), plain,
       CheckStatus::Damaged},
  };
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // Every check runs against the same open library, which EachFileGetsItsStatus later compares
  // byte for byte with how it was written.
  void SetUp() override {
    test::WriteArchive(folder_ / "zelvo.dat", test::SmallLibrary());
    ASSERT_TRUE(library_.OpenArchive(folder_ / "zelvo.dat", OpenMode::ReadWrite));
  }

  // Each call overwrites u.udt, so the update object is reused for one file after another.
  CheckResult Check(const std::string& bytes, const UpdateOptions& options = {}) {
    test::WriteFile(folder_ / "u.udt", bytes);
    return CheckUpdateFile(update_, library_, folder_ / "u.udt", options);
  }

  test::TempFolder folder_;
  TPAKFile library_;
  TPAKFile update_;
};

TEST_F(UpdateCheckTest, EachFileGetsItsStatus) {
  for (const CheckCase& c : CheckCases()) {
    const CheckResult result = Check(c.bytes, c.options);
    EXPECT_EQ(result.Status, c.expected) << c.title << ": " << result.Detail;
    // Only a file that passed stays open in the update's archive object.
    EXPECT_EQ(update_.IsOpen(), c.expected == CheckStatus::Passed) << c.title;
  }
  // Checking never writes to the library, whatever the status.
  EXPECT_EQ(test::ReadFile(folder_ / "zelvo.dat"), EncodeArchive(test::SmallLibrary()));
}

TEST_F(UpdateCheckTest, DatesThatCouldNameAnythingButAnEntryAreDamaged) {
  for (const std::string& date : std::vector<std::string>{".", "..", "a/b", "a\\b", "c:x", "a*", "a?", "a\"b", "a<b",
                                                         "a>b", "a|b", "a\tb", "a\x7f"}) {
    EXPECT_EQ(Check(Update({}, date)).Status, CheckStatus::Damaged) << date;
  }
  // Dots, spaces and parentheses are accepted as long as the date is none of the forms refused
  // above.
  EXPECT_EQ(Check(Update({}, "2024.05.01 (2)")).Status, CheckStatus::Passed);
}

// Records are found as entries are: any date the check accepts, in any letter case.
TEST_F(UpdateCheckTest, AppliedUpdateRecordsAreFoundForEveryDate) {
  // Closed before the file is rewritten with extra records, then reopened so the check sees them.
  library_.CloseAll();
  std::vector<ArchiveEntry> entries = test::SmallLibrary();
  for (const char* date : {"info", "list", "x.zelvo", "june", "\xE8\xFE\xED\xFC"}) entries.push_back({std::string("update/") + date, ""});
  test::WriteArchive(folder_ / "zelvo.dat", entries);
  ASSERT_TRUE(library_.OpenArchive(folder_ / "zelvo.dat", OpenMode::ReadWrite));
  // Each name is either one of the recorded dates or one of them in another letter case, and each
  // is expected to be found; "july" has no record and passes.
  for (const std::string date : {"info", "INFO", "list", "x.zelvo", "X.ZELVO", "june", "JUNE", "\xC8\xDE\xCD\xDC"}) {
    EXPECT_EQ(Check(Update({}, date)).Status, CheckStatus::AlreadyApplied) << date;
  }
  EXPECT_EQ(Check(Update({}, "july")).Status, CheckStatus::Passed);
}

// Each control entry is bounded: "delete" by one line of the longest name for every entry
// of the library and the update, the others by a few KB. One byte more is refused.
TEST_F(UpdateCheckTest, ControlEntriesAreBounded) {
  // 17 library entries plus 5 control entries make 22 lines. Each line is 119 characters plus
  // CRLF, 121 bytes, so 2,662 bytes pass and one byte more is refused.
  const std::size_t entries = test::SmallLibrary().size() + UpdateEntries("d", "", {}).size();
  const std::string fullLine = std::string(119, 'n') + "\r\n";
  std::string deletions;
  for (std::size_t i = 0; i < entries; ++i) deletions += fullLine;
  EXPECT_EQ(Check(Update({}, "2024-05-01", deletions)).Status, CheckStatus::Passed);
  const CheckResult over = Check(Update({}, "2024-05-01", deletions + "x"));
  EXPECT_EQ(over.Status, CheckStatus::Damaged);
  EXPECT_NE(over.Detail.find("\"delete\""), std::string::npos) << over.Detail;
  // Three lines of 9 bytes plus 4,087 spaces make 4,096 bytes, which passes. Below, 5 + 4,096 =
  // 4,101 bytes are refused for every other control entry.
  EXPECT_EQ(Check(WithEntry("score", "1\r\n1\r\n1\r\n" + std::string(4087, ' '))).Status, CheckStatus::Passed);
  for (const std::string name : {"update", "version", "date", "score", "sha256"}) {
    const CheckResult result = Check(WithEntry(name, "2.1\r\n" + std::string(4096, ' ')));
    EXPECT_EQ(result.Status, CheckStatus::Damaged) << name;
    EXPECT_NE(result.Detail.find("4096 it may hold"), std::string::npos) << name << ": " << result.Detail;
  }
}

// The digest entry: 64 hex digits of SHA-256 over each other entry's name, a zero byte,
// its length (4 bytes, little-endian) and its bytes, in directory order.
TEST(EntryDigestTest, DigestOfNamesAndBytes) {
  // With nothing added the hash covers no bytes; in both cases the text is 64 digits followed by
  // CRLF.
  EXPECT_EQ(EntryDigest().EntryText(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\r\n");
  EntryDigest digest;
  digest.Add("update", "");
  digest.Add("date", "june");
  EXPECT_EQ(digest.EntryText(), "3105c0dcc0d04d3796d3a4746f5cf2d446867b764c788b5ede552018c1a7695e\r\n");
}

TEST_F(UpdateCheckTest, TheDigestRefusesADamagedFileAndItsAbsenceIsNoted) {
  const std::vector<ArchiveEntry> entries = UpdateEntries("2024-05-01", "", {{"Text/A/B/t.zelvo", "text"}});
  // WithDigest appends the digest entry last, so it covers every entry before it.
  const std::string sound = EncodeArchive(test::WithDigest(entries));
  const CheckResult checked = Check(sound);
  ASSERT_TRUE(checked.Passed()) << checked.Detail;
  EXPECT_FALSE(checked.Unverified);
  // Without a digest entry the file still passes but is marked Unverified.
  const CheckResult unchecked = Check(EncodeArchive(entries));
  ASSERT_TRUE(unchecked.Passed()) << unchecked.Detail;
  EXPECT_TRUE(unchecked.Unverified);

  std::string flipped = sound;
  // The first lowercase "text" is the track's data, because the names here start with a capital T
  // and the digest holds only hex digits.
  flipped[sound.find("text")] ^= 0x01;
  std::string renamed = sound;
  // Offset 9 is the track's "t", so the name becomes Text/A/B/T.zelvo; a change of letter case
  // alone must fail the digest.
  renamed[sound.find("Text/A/B/t.zelvo") + 9] = 'T';
  std::vector<ArchiveEntry> upper = test::WithDigest(entries);
  // Upper-case hex digits are refused as well.
  for (char& c : upper.back().data) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<ArchiveEntry> notADigest = entries;
  notADigest.push_back({"sha256", "nothing\r\n"});
  for (const std::string& bytes : {flipped, renamed, EncodeArchive(upper), EncodeArchive(notADigest)}) {
    const CheckResult result = Check(bytes);
    EXPECT_EQ(result.Status, CheckStatus::Damaged);
    EXPECT_NE(result.Detail.find("sha256"), std::string::npos) << result.Detail;
  }
}

TEST_F(UpdateCheckTest, MissingFilesAndNames) {
  // An empty name, a name that does not exist and a folder each get their own status.
  EXPECT_EQ(CheckUpdateFile(update_, library_, "", {}).Status, CheckStatus::NoFileName);
  EXPECT_EQ(CheckUpdateFile(update_, library_, folder_ / "none.udt", {}).Status, CheckStatus::FileNotFound);
  EXPECT_EQ(CheckUpdateFile(update_, library_, folder_.Path(), {}).Status, CheckStatus::NotAFile);
}

TEST_F(UpdateCheckTest, SummaryCountsEveryStepOfTheProgress) {
  // 120 texts by "score", "Text/info", two covers, one large cover, five deletions.
  std::vector<ArchiveEntry> extra = {{"Text/info", "hi"},
                                     {"Images/a.jpg", "a"},
                                     {"Images/b.jpg", "b"},
                                     {"Images/Big/a.jpg", "A"},
                                     {"Text/A/B/t.zelvo", "t"}};
  std::vector<ArchiveEntry> entries = UpdateEntries("2024-05-01", "a\r\nb\r\nc\r\nd\r\ne\r\n", extra);
  // Index 3 is "score" in UpdateEntries' order, and its third line, 120, is the text count.
  entries[3].data = "3\r\n7\r\n120\r\n";
  const CheckResult result = Check(EncodeArchive(entries));
  ASSERT_TRUE(result.Passed()) << result.Detail;
  EXPECT_EQ(result.Date, "2024-05-01");
  EXPECT_EQ(result.Summary.Counts.Artists, "3");
  EXPECT_EQ(result.Summary.Counts.Albums, "7");
  EXPECT_EQ(result.Summary.Counts.Texts, "120");
  EXPECT_TRUE(result.Summary.RootInfo);
  // 120 texts + Text/info + two covers + one large cover + five deletions = 129 steps.
  EXPECT_EQ(result.Summary.ProgressMax, 129);
}

}  // namespace
}  // namespace zelvo::update
