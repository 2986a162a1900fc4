// Opening, reading and changing archives on real files in a temporary folder; the expected
// bytes come from an encoder written from the layout, not from the code under test.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"
#include "support/archive_names.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using test::ArchiveEntry;
using test::ArchiveHeader;
using test::ArchiveRecord;
using test::EncodeArchive;
using test::ReadFile;
using test::WriteFile;

// Each test gets a fresh temporary folder and one TPAKFile. Tests that need several separate opens
// create their own local TPAKFile instead of reusing archive_.
class PakFileTest : public ::testing::Test {
 protected:
  // Writes the bytes to the temporary folder, replacing any file of that name, so one test can
  // reuse a name with new content.
  std::filesystem::path Create(std::string_view bytes, std::string_view name = "zelvo.dat") {
    const std::filesystem::path file = folder_ / name;
    WriteFile(file, bytes);
    return file;
  }
  // The open is checked with EXPECT rather than ASSERT, so a failure is recorded while the test
  // still gets the path and goes on.
  std::filesystem::path OpenNew(const std::vector<ArchiveEntry>& entries, OpenMode mode = OpenMode::ReadWrite) {
    const std::filesystem::path file = Create(EncodeArchive(entries));
    EXPECT_TRUE(archive_.OpenArchive(file, mode));
    return file;
  }

  test::TempFolder folder_;
  TPAKFile archive_;
};

// Another open file description of the same file, as another process would hold.
class ForeignLock {
 public:
  // A separate descriptor is needed because flock locks belong to the open file description; this
  // lock then conflicts with the archive's lock even inside one process.
  explicit ForeignLock(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY)) {}
  ~ForeignLock() { ::close(fd_); }
  // LOCK_NB makes the call return false at once when another description holds any lock, instead
  // of waiting.
  bool TryExclusive() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

// The sixteen bytes are the header alone: the six-byte magic, then an empty directory placed at
// offset 16.
TEST_F(PakFileTest, EmptyFileBecomesAFreshSixteenByteArchive) {
  const auto file = Create("");
  ASSERT_TRUE(archive_.OpenArchive(file, OpenMode::ReadWrite));
  EXPECT_EQ(archive_.EntryCount(), 0);
  EXPECT_EQ(ReadFile(file), ArchiveHeader(std::string("ZELVO\0", 6), 16, 0));
}

// Read-only mode may not write the fresh header, so the empty file is refused and stays zero bytes
// long.
TEST_F(PakFileTest, EmptyFileOpenedReadOnlyIsAnErrorAndStaysEmpty) {
  const auto file = Create("");
  EXPECT_THROW(archive_.OpenArchive(file, OpenMode::ReadOnly), ArchiveError);
  EXPECT_EQ(ReadFile(file), "");
}

TEST_F(PakFileTest, AddingWritesDataThenTheWholeDirectory) {
  const auto file = OpenNew({});
  archive_.AddEntry("a", "X/", "abc");
  archive_.AddEntry("b", "X/", "hello");
  const std::string bytes = ReadFile(file);
  // Trace: "abc" takes bytes 16..18, "hello" takes 19..23, then two 128-byte records follow, 280
  // bytes in all. The whole directory is rewritten after the data on each add.
  EXPECT_EQ(bytes.size(), 16u + 3 + 5 + 256);
  EXPECT_EQ(bytes, EncodeArchive({{"X/a", "abc"}, {"X/b", "hello"}}));
  EXPECT_EQ(test::AllNames(archive_), (std::vector<std::string>{"X/a", "X/b"}));
  // 19 is 16 plus the three bytes of "abc".
  EXPECT_EQ(archive_.Record(1).Offset, 19);
  EXPECT_EQ(archive_.Record(1).Length, 5);
  EXPECT_EQ(archive_.ReadEntry(1), "hello");
}

// Deletes each position in turn, the empty entry "two" included, on a fresh file each time. The
// file must equal what the encoder makes from the remaining entries, so later data moves down and
// no gap or stale record remains.
TEST_F(PakFileTest, DeletingCompactsDataAndDirectory) {
  const std::vector<ArchiveEntry> entries = {{"one", "1111"}, {"two", ""}, {"three", "333"}, {"four", "4"}};
  for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
    SCOPED_TRACE(index);
    TPAKFile archive;
    const auto file = Create(EncodeArchive(entries));
    ASSERT_TRUE(archive.OpenArchive(file, OpenMode::ReadWrite));
    archive.DeleteEntry(index);

    std::vector<ArchiveEntry> left = entries;
    left.erase(left.begin() + index);
    EXPECT_EQ(ReadFile(file), EncodeArchive(left));
    ASSERT_EQ(archive.EntryCount(), static_cast<int>(left.size()));
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(archive.Name(i), left[i].name);
      EXPECT_EQ(archive.ReadEntry(static_cast<int>(i)), left[i].data);
    }
    EXPECT_FALSE(archive.HasEntry(entries[static_cast<std::size_t>(index)].name));
  }
}

TEST_F(PakFileTest, DeletingTheFirstOfTwoLeavesTheSecondAtSixteen) {
  const auto file = OpenNew({{"X/a", "abc"}, {"X/b", "hello"}});
  // Deletion by name ignores ASCII case. The remaining data moves down to 16 and the file shrinks
  // to 16 + 5 + one 128-byte record.
  EXPECT_TRUE(archive_.DeleteEntry("x/A"));
  EXPECT_EQ(ReadFile(file).size(), 16u + 5 + 128);
  EXPECT_EQ(archive_.Record(0).Offset, 16);
  // Deleting a name that is no longer present returns false instead of throwing.
  EXPECT_FALSE(archive_.DeleteEntry("X/a"));
}

// Adding and then deleting must restore the file byte for byte. So header bytes 6 and 7 and the
// unused bytes of records read from disk are carried through rewrites unchanged.
TEST_F(PakFileTest, ChangesKeepReservedHeaderBytesAndOldRecordsAsRead) {
  std::string bytes = EncodeArchive({{"keep", "kk"}});
  bytes[6] = '\x12';
  bytes[7] = '\x34';
  bytes[16 + 2 + 10] = 'Z';  // after the name's zero: no meaning, but written back as it was
  const auto file = Create(bytes);
  ASSERT_TRUE(archive_.OpenArchive(file, OpenMode::ReadWrite));
  archive_.AddEntry("new", "", "n");
  archive_.DeleteEntry("new");
  EXPECT_EQ(ReadFile(file), bytes);
}

TEST_F(PakFileTest, NewRecordsAreZeroAfterTheName) {
  const auto file = OpenNew({});
  archive_.AddEntry("name", "", "x");
  // The directory starts at 17, right after the one data byte. A record made by AddEntry must
  // equal the encoder's, which has zeros after the name.
  EXPECT_EQ(ReadFile(file).substr(17, 128), ArchiveRecord("name", 16, 1));
}

// By index, an index past the end or a negative one throws; by name, an absent entry gives
// nullopt, and the lookup ignores case.
TEST_F(PakFileTest, ReadsEntriesByIndexAndName) {
  OpenNew({{"Text/info", "welcome"}, {"update/2020", ""}});
  EXPECT_EQ(archive_.ReadEntry(0), "welcome");
  EXPECT_EQ(archive_.ReadEntry(1), "");
  EXPECT_EQ(archive_.ReadEntry("TEXT/INFO"), "welcome");
  EXPECT_EQ(archive_.ReadEntry("Text/missing"), std::nullopt);
  EXPECT_THROW(archive_.ReadEntry(2), ArchiveError);
  EXPECT_THROW(archive_.ReadEntry(-1), ArchiveError);
}

// The file-name part is whatever follows the last backslash or colon. A forward slash is not a
// separator here, so "with/slash" keeps its slash.
TEST_F(PakFileTest, NameOfTheAddedEntryIsPrefixPlusTheFileNamePart) {
  struct Case {
    std::string fileName, prefix, expected;
  };
  const Case cases[] = {
      {"C:\\covers\\big\\cover.jpg", "Images/", "Images/cover.jpg"},
      {"d:name", "", "name"},
      {"plain", "Text/A/", "Text/A/plain"},
      {"with/slash", "", "with/slash"},
  };
  OpenNew({});
  for (const Case& c : cases) {
    archive_.AddEntry(c.fileName, c.prefix, "x");
    EXPECT_EQ(test::AllNames(archive_).back(), c.expected);
  }
}

// 119 bytes is the longest full name accepted. "Text/" plus 118 bytes makes 123 and is refused,
// with the limit named in the message. A name holding a zero byte is refused too. Neither refusal
// changes the file or the entry count, which stays at 2: "a" and the 119-byte name.
TEST_F(PakFileTest, NamesLongerThan119BytesAreRefusedWithoutChange) {
  const auto file = OpenNew({{"a", "1"}});
  const std::string longest(119, 'n');
  archive_.AddEntry(longest, "", "x");
  EXPECT_EQ(test::AllNames(archive_).back(), longest);
  const std::string before = ReadFile(file);
  try {
    archive_.AddEntry(std::string(118, 'n'), "Text/", "x");
    FAIL() << "a 123-byte name was accepted";
  } catch (const ArchiveError& error) {
    EXPECT_NE(std::string(error.what()).find("119"), std::string::npos) << error.what();
  }
  EXPECT_THROW(archive_.AddEntry(std::string("a\0b", 3), "", "x"), ArchiveError);
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(archive_.EntryCount(), 2);
}

// A record whose 120 name bytes are all used, with no zero to end them, still reads back as all
// 120 bytes. The one-record directory sits at 16 with size 128.
TEST_F(PakFileTest, RecordNameOfFullWidthIsAllItsBytes) {
  const std::string name(120, 'w');
  std::string bytes = ArchiveHeader(std::string("ZELVO\0", 6), 16, 128) + ArchiveRecord("", 16, 0);
  bytes.replace(16, 120, name);
  ASSERT_TRUE(archive_.OpenArchive(Create(bytes), OpenMode::ReadOnly));
  EXPECT_EQ(test::AllNames(archive_), std::vector<std::string>{name});
}

// Lookup folds case for ASCII and Cyrillic, Ё/ё included. It keeps е and ё apart and does not trim
// spaces. It returns the first matching record, so "text/a" finds index 0 even though record 2 is
// spelled exactly "text/a".
TEST_F(PakFileTest, LookupIgnoresCaseOfAsciiAndCyrillicAndFindsTheFirstRecord) {
  const std::string cyrillic = Utf8ToCp1251("Text/Ёлка/Ель.zelvo");
  OpenNew({{"Text/A", "first"}, {cyrillic, "fir"}, {"text/a", "second"}});
  struct Case {
    std::string query;
    std::optional<int> index;
  };
  const Case cases[] = {
      {"text/a", 0},
      {"TEXT/A", 0},
      {Utf8ToCp1251("TEXT/ЁЛКА/ЕЛЬ.ZELVO"), 1},
      {Utf8ToCp1251("text/ёлка/ель.zelvo"), 1},
      {Utf8ToCp1251("text/елка/ель.zelvo"), std::nullopt},  // е is not ё
      {"Text/A ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(archive_.IndexOf(c.query), c.index) << Cp1251ToUtf8(c.query);
    EXPECT_EQ(archive_.HasEntry(c.query), c.index.has_value());
  }
  EXPECT_EQ(archive_.ReadEntry("TEXT/a"), "first");
}

// The magic is compared on all six bytes, case included. A wrong magic makes OpenArchive return
// false and leaves nothing open, while the "PACZ" kind throws with the file path as its whole
// message.
TEST_F(PakFileTest, RecognisesOnlyItsOwnMagicAndRefusesTheCompressedKind) {
  struct Case {
    std::string magic6;
    bool opens;
  };
  const Case cases[] = {
      {std::string("ZELVO\0", 6), true},
      {std::string("ZELVOX", 6), false},
      {std::string("zelvo\0", 6), false},
      {std::string("ZELV\0\0", 6), false},
      {std::string("\0\0\0\0\0\0", 6), false},
  };
  for (const Case& c : cases) {
    TPAKFile archive;
    ASSERT_EQ(archive.OpenArchive(Create(ArchiveHeader(c.magic6, 16, 0)), OpenMode::ReadOnly), c.opens);
    EXPECT_EQ(archive.IsOpen(), c.opens);
    EXPECT_FALSE(archive.HasEntry("anything"));
  }
  for (const std::string& magic6 : {std::string("PACZ\0\0", 6), std::string("PACZ\0Q", 6)}) {
    const auto file = Create(ArchiveHeader(magic6, 16, 0), "packed.dat");
    try {
      archive_.OpenArchive(file, OpenMode::ReadOnly);
      FAIL() << "the compressed kind was opened";
    } catch (const ArchiveError& error) {
      EXPECT_EQ(error.what(), file.string());
    }
    EXPECT_FALSE(archive_.IsOpen());
  }
}

TEST_F(PakFileTest, FilesThatCannotBeArchivesAreErrors) {
  EXPECT_THROW(archive_.OpenArchive(folder_ / "missing.dat", OpenMode::ReadOnly), ArchiveError);
  // Ten bytes are shorter than the sixteen-byte header, so the file is refused instead of being
  // read as an archive.
  EXPECT_THROW(archive_.OpenArchive(Create(std::string("ZELVO\0\0\0\x10\0", 10)), OpenMode::ReadOnly), ArchiveError);
  EXPECT_THROW(archive_.OpenArchive(folder_.Path(), OpenMode::ReadOnly), ArchiveError);
  // A FIFO must be refused by OpenArchive and by AddEntryFromFile alike, and the failed opens
  // leave no archive open.
  const auto fifo = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(archive_.OpenArchive(fifo, OpenMode::ReadOnly), ArchiveError);  // and no hang
  EXPECT_THROW(archive_.AddEntryFromFile(fifo, ""), ArchiveError);
  EXPECT_FALSE(archive_.IsOpen());
}

// On a read-only archive, AddEntry and DeleteEntry throw and the file keeps its bytes.
TEST_F(PakFileTest, ReadOnlyArchiveRefusesChanges) {
  const auto file = OpenNew({{"a", "1"}}, OpenMode::ReadOnly);
  const std::string before = ReadFile(file);
  EXPECT_THROW(archive_.AddEntry("b", "", "2"), ArchiveError);
  EXPECT_THROW(archive_.DeleteEntry(0), ArchiveError);
  EXPECT_EQ(ReadFile(file), before);
}

TEST_F(PakFileTest, AddsAFileFromDiskUnderItsOwnName) {
  OpenNew({});
  // A missing disk file gives false and adds nothing, whereas a folder throws. The entry's name is
  // the prefix plus the disk name converted from UTF-8 to windows-1251, and the data, CR LF
  // included, is stored unchanged.
  EXPECT_FALSE(archive_.AddEntryFromFile(folder_ / "absent", "update/"));
  EXPECT_EQ(archive_.EntryCount(), 0);

  const auto disk = folder_ / "Дата 2020";
  WriteFile(disk, "");
  ASSERT_TRUE(archive_.AddEntryFromFile(disk, "update/"));
  WriteFile(folder_ / "score", "1\r\n2\r\n3\r\n");
  ASSERT_TRUE(archive_.AddEntryFromFile(folder_ / "score", ""));
  EXPECT_EQ(test::AllNames(archive_), (std::vector<std::string>{Utf8ToCp1251("update/Дата 2020"), "score"}));
  EXPECT_EQ(archive_.ReadEntry("score"), "1\r\n2\r\n3\r\n");
  EXPECT_THROW(archive_.AddEntryFromFile(folder_.Path(), ""), ArchiveError);
}

// Extraction replaces a longer existing target completely. An absent name, an index past the end
// and an empty target path return false, while a target in a missing folder throws.
TEST_F(PakFileTest, ExtractsAnEntryReplacingTheTarget) {
  OpenNew({{"Images/a.jpg", "JPEG"}, {"empty", ""}});
  const auto target = folder_ / "out.jpg";
  WriteFile(target, "old content that is longer");
  EXPECT_TRUE(archive_.ExtractEntry("images/A.JPG", target));
  EXPECT_EQ(ReadFile(target), "JPEG");
  EXPECT_TRUE(archive_.ExtractEntry(1, target));
  EXPECT_EQ(ReadFile(target), "");

  EXPECT_FALSE(archive_.ExtractEntry("absent", target));
  EXPECT_FALSE(archive_.ExtractEntry(2, target));
  EXPECT_FALSE(archive_.ExtractEntry(0, ""));
  EXPECT_THROW(archive_.ExtractEntry(0, folder_ / "no-folder" / "x.jpg"), ArchiveError);
}

TEST_F(PakFileTest, FailedExtractionLeavesTheTargetAlone) {
  const auto file = OpenNew({{"a", std::string(100, 'a')}});
  const auto target = folder_ / "out";
  WriteFile(target, "keep me");
  ::truncate(file.c_str(), 50);  // the entry's data is gone after opening
  // The entry's 100 bytes start at 16, so cutting the file to 50 leaves only 34 of them.
  // Extraction must fail before it touches the target, which keeps its old content.
  EXPECT_THROW(archive_.ExtractEntry(0, target), ArchiveError);
  EXPECT_EQ(ReadFile(target), "keep me");
}

// An open archive holds a shared lock: another description cannot lock exclusively, but a second
// reader can still open. Once both close, the exclusive lock succeeds, and a read-write open then
// throws, naming the file as in use.
TEST_F(PakFileTest, HoldsASharedLockWhileOpen) {
  const auto file = OpenNew({{"a", "1"}});
  ForeignLock other(file);
  EXPECT_FALSE(other.TryExclusive());
  TPAKFile second;  // readers share
  EXPECT_TRUE(second.OpenArchive(file, OpenMode::ReadOnly));
  second.CloseAll();
  archive_.CloseAll();
  EXPECT_TRUE(other.TryExclusive());
  try {
    archive_.OpenArchive(file, OpenMode::ReadWrite);
    FAIL() << "opened a file locked by another process";
  } catch (const ArchiveError& error) {
    EXPECT_NE(std::string(error.what()).find("in use by another process"), std::string::npos) << error.what();
  }
}

// Opening a second archive makes it the one used for lookups and counts, while the first stays
// open and locked. A failed open leaves no archive active (count 0) but keeps both earlier files
// locked. CloseAll releases every file, and changes throw afterwards.
TEST_F(PakFileTest, LaterArchivesBecomeActiveWhileEarlierOnesStayOpen) {
  const auto library = Create(EncodeArchive({{"lib", "L"}}), "zelvo.dat");
  const auto update = Create(EncodeArchive({{"update", ""}, {"date", "2020"}}), "x.udt");
  ASSERT_TRUE(archive_.OpenArchive(library, OpenMode::ReadWrite));
  ASSERT_TRUE(archive_.OpenArchive(update, OpenMode::ReadOnly));
  EXPECT_EQ(archive_.ArchiveFileName(), update);
  EXPECT_EQ(archive_.EntryCount(), 2);
  EXPECT_FALSE(archive_.HasEntry("lib"));
  EXPECT_FALSE(ForeignLock(library).TryExclusive());

  ASSERT_FALSE(archive_.OpenArchive(Create(ArchiveHeader("NOTOURS", 16, 0), "junk"), OpenMode::ReadOnly));
  EXPECT_EQ(archive_.EntryCount(), 0);
  EXPECT_FALSE(archive_.HasEntry("update"));
  EXPECT_FALSE(ForeignLock(update).TryExclusive());

  archive_.CloseAll();
  EXPECT_TRUE(ForeignLock(library).TryExclusive());
  EXPECT_TRUE(ForeignLock(update).TryExclusive());
  EXPECT_THROW(archive_.AddEntry("a", "", "b"), ArchiveError);
}

}  // namespace
}  // namespace zelvo
