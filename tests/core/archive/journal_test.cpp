// A rollback journal left beside an archive is outside input: it is played back only onto
// the very file it was written for, read in bounded pieces, and every number in it is
// checked first. Whatever cannot be played back is left in place with an error that says so,
// and the archive stays exactly as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/rollback_journal.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/journal_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using archive_io::FaultKind;
using test::ArchiveHeader;
using test::EncodeArchive;
using test::EncodeJournal;
using test::FieldsFor;
using test::JournalFields;
using test::ReadFile;
using test::WriteFile;

const std::vector<test::ArchiveEntry> kThree = {
    {"version", "2.1\r\n"}, {"Text/A/B/x.zelvo", std::string(300, 'x')}, {"score", "1\r\n1\r\n1\r\n"}};

class JournalTest : public ::testing::Test {
 protected:
  void TearDown() override { archive_io::ClearFaults(); }

  std::filesystem::path Journal() const { return archive_io::JournalPathFor(file_); }

  // Runs `change` on a fresh copy of `start` and crashes it just before its commit: the
  // archive is changed, the journal whole. Returns the journal's bytes.
  std::string InterruptedChange(const std::string& start, const std::function<void(TPAKFile&)>& change) {
    WriteFile(file_, start);
    int changes = 0;
    {
      TPAKFile archive;
      EXPECT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
      archive_io::ClearFaults();
      change(archive);
      changes = archive_io::ChangesCounted();
    }
    WriteFile(file_, start);
    TPAKFile archive;
    EXPECT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
    archive_io::InjectFault(changes - 1, FaultKind::Crash);  // the journal's removal
    EXPECT_THROW(change(archive), ArchiveError);
    archive_io::ClearFaults();
    EXPECT_NE(ReadFile(file_), start);
    return ReadFile(Journal());
  }

  // Opening is refused for the journal, which stays as it was, as does the archive.
  void ExpectRefused(const std::string& journal, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string archive = ReadFile(file_);
    WriteFile(Journal(), journal);
    for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly, OpenMode::ReadWriteExclusive}) {
      TPAKFile reopened;
      try {
        reopened.OpenArchive(file_, mode);
        ADD_FAILURE() << "opened";
      } catch (const ArchiveError& error) {
        EXPECT_EQ(error.GetKind(), ArchiveError::Kind::Journal) << error.what();
        EXPECT_NE(std::string(error.what()).find(Journal().string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("left as they are"), std::string::npos) << error.what();
      }
      EXPECT_EQ(ReadFile(file_), archive);
      EXPECT_EQ(ReadFile(Journal()), journal);
    }
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
};

TEST_F(JournalTest, InterruptedChangeIsUndoneOnTheFileItWasWrittenFor) {
  const std::function<void(TPAKFile&)> changes[] = {[](TPAKFile& a) { a.AddEntry("new", "X/", "data"); },
                                                    [](TPAKFile& a) { a.DeleteEntry(1); }};
  for (const auto& change : changes) {
    const std::string start = EncodeArchive(kThree);
    InterruptedChange(start, change);
    TPAKFile reopened;
    ASSERT_TRUE(reopened.OpenArchive(file_, OpenMode::ReadOnly));
    EXPECT_EQ(ReadFile(file_), start);
    EXPECT_FALSE(std::filesystem::exists(Journal()));
  }
}

// "rm lib.dat; cp other.dat lib.dat" gives the new file the old one's inode, on ext4 every
// time: the journal must not be played onto it, whether it came from adding or removing.
TEST_F(JournalTest, JournalIsNotPlayedOntoAnotherFileInThePlaceOfItsOwn) {
  const std::string start = EncodeArchive(kThree);
  std::string sameLayout = start;  // same header and size, another text below the change
  sameLayout.replace(sameLayout.find(std::string(300, 'x')), 300, std::string(300, 'y'));
  const std::string others[] = {EncodeArchive({{"version", "2.1\r\n"}, {"other", "library"}}), sameLayout};
  const std::pair<const char*, std::function<void(TPAKFile&)>> changes[] = {
      {"add", [](TPAKFile& a) { a.AddEntry("new", "X/", "data"); }}, {"delete", [](TPAKFile& a) { a.DeleteEntry(2); }}};
  for (const auto& [what, change] : changes) {
    for (const std::string& other : others) {
      const std::string journal = InterruptedChange(start, change);
      std::filesystem::remove(file_);
      WriteFile(file_, other);
      ExpectRefused(journal, what);
      // Moved away, the journal no longer stands in the way.
      std::filesystem::remove(Journal());
      TPAKFile reopened;
      EXPECT_TRUE(reopened.OpenArchive(file_, OpenMode::ReadWrite)) << what;
      EXPECT_EQ(ReadFile(file_), other) << what;
    }
  }
}

// A journal cut short was never finished, so its change had not begun: it is dropped.
TEST_F(JournalTest, UnfinishedJournalIsDroppedAndTheArchiveLeftAlone) {
  const std::string start = EncodeArchive(kThree);
  const std::string journal = InterruptedChange(start, [](TPAKFile& a) { a.DeleteEntry(1); });
  const std::string changed = ReadFile(file_);
  const std::string unfinished[] = {"", "ZELVOJN2", std::string(40, '\xff'), journal.substr(0, 80),
                                    journal.substr(0, journal.size() - 1)};
  for (const std::string& cut : unfinished) {
    WriteFile(Journal(), cut);
    TPAKFile reopened;
    EXPECT_TRUE(reopened.OpenArchive(file_, OpenMode::ReadWrite)) << cut.size();
    EXPECT_EQ(ReadFile(file_), changed) << cut.size();
    EXPECT_FALSE(std::filesystem::exists(Journal())) << cut.size();
  }
}

TEST_F(JournalTest, DamagedOrImpossibleJournalIsRefusedAndLeftInPlace) {
  const std::string start = EncodeArchive(kThree);
  const std::string journal = InterruptedChange(start, [](TPAKFile& a) { a.DeleteEntry(1); });
  const JournalFields fields = FieldsFor(start, 16 + 5, ReadFile(file_).substr(0, 16));
  ASSERT_EQ(EncodeJournal(fields), journal);  // the encoder above matches the writer
  const auto with = [&](const std::function<void(JournalFields&)>& change) {
    JournalFields changed = fields;
    change(changed);
    return EncodeJournal(changed);
  };
  const auto flipped = [&](std::size_t at) {
    std::string bytes = journal;
    bytes[at] ^= 1;
    return bytes;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"a saved byte changed", flipped(100)},
      {"the header changed", flipped(50)},
      {"a byte too many", journal + "!"},
      {"an older layout", "ZELVOJNL" + std::string(100, '\0')},
      {"not a journal at all", std::string(200, 'j')},
      {"size before the change of 2^62", with([](JournalFields& f) { f.originalSize = 1ULL << 62; })},
      {"growing the archive to 1 TB", with([](JournalFields& f) {
         f.oldHeader = ArchiveHeader(test::kArchiveMagic, 16, 0);
         f.originalSize = 1ULL << 40;
       })},
      {"cutting the archive to 100 bytes", with([](JournalFields& f) {
         f.oldHeader = ArchiveHeader(test::kArchiveMagic, 100, 0);
         f.originalSize = 100;
         f.saved = std::string(100 - f.changeOffset, 's');
       })},
      {"a change offset inside the header", with([](JournalFields& f) { f.changeOffset = 8; })},
      {"a change offset past the end", with([](JournalFields& f) { f.changeOffset = f.originalSize + 1; })},
      {"a size before the change that its header does not describe",
       with([](JournalFields& f) { f.originalSize -= 1; f.saved.pop_back(); })},
      {"a header after the change that is no archive header",
       with([](JournalFields& f) { f.newHeader = std::string(16, 'h'); })},
  };
  for (const auto& [what, bytes] : cases) ExpectRefused(bytes, what);
}

// A huge journal is refused by its header, without reading it into memory; the file is
// sparse, so it costs no disk.
TEST_F(JournalTest, HugeSparseJournalIsRefusedWithoutReadingIt) {
  const std::string start = EncodeArchive(kThree);
  const std::string journal = InterruptedChange(start, [](TPAKFile& a) { a.AddEntry("new", "X/", "data"); });
  for (const std::string& beginning : {std::string(), journal}) {
    WriteFile(Journal(), beginning);
    ASSERT_EQ(::truncate(Journal().c_str(), 40LL << 30), 0);
    const std::string archive = ReadFile(file_);
    TPAKFile reopened;
    try {
      reopened.OpenArchive(file_, OpenMode::ReadWrite);
      ADD_FAILURE() << "opened";
    } catch (const ArchiveError& error) {
      EXPECT_EQ(error.GetKind(), ArchiveError::Kind::Journal) << error.what();
    }
    EXPECT_EQ(ReadFile(file_), archive);
    EXPECT_EQ(std::filesystem::file_size(Journal()), 40ULL << 30);
  }
}

}  // namespace
}  // namespace zelvo
