// Damaged and hostile archives: every outcome is a clean result or an ArchiveError, never a
// crash, a read outside the file or an allocation larger than the file (the sanitizer build
// runs these too).
#include <gtest/gtest.h>

#include <fstream>

#include "core/library/archive/pak_file.h"
#include "support/archive_names.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using test::ArchiveHeader;
using test::ArchiveRecord;
using test::EncodeArchive;
using test::ReadFile;
using test::WriteFile;

// The magic is six bytes ending in NUL; the length-taking string constructor keeps that NUL, which
// construction from the bare literal would drop.
const std::string kMagic("ZELVO\0", 6);
// Used as an offset or length so that adding any further positive value overflows a 32-bit signed
// sum.
constexpr std::int32_t kMax = INT32_MAX;

struct HostileCase {
  const char* title;
  std::string bytes;
};

// One entry "a" of 4 bytes at 16; the directory at 20.
std::string WithRecord(std::int32_t offset, std::int32_t length) {
  // The header fills bytes 0 to 15, so the file is 16 + 4 + 128 = 148 bytes; WithRecord(16, 4)
  // would fit exactly, and each case moves one field off it, e.g. WithRecord(16, 5) ends at 21,
  // one byte into the directory.
  return ArchiveHeader(kMagic, 20, 128) + "dddd" + ArchiveRecord("a", offset, length);
}

class HostileArchiveTest : public ::testing::Test {
 protected:
  // Overwrites the one test file and returns its path, so each case starts from exactly its own
  // bytes.
  std::filesystem::path Write(const std::string& bytes) {
    WriteFile(file_, bytes);
    return file_;
  }
  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
};

TEST_F(HostileArchiveTest, OpeningAnArchiveThatCannotBeReadSafelyIsAnError) {
  // In "directory past the end" the header claims bytes 16 to 143 but only 100 follow; in
  // "directory of 2 GB" offset plus length is exactly kMax, so only the file size rules it out.
  const HostileCase cases[] = {
      {"directory inside the header", ArchiveHeader(kMagic, 8, 0)},
      {"directory offset negative", ArchiveHeader(kMagic, -16, 0) + std::string(64, '\0')},
      {"directory length negative", ArchiveHeader(kMagic, 16, -128)},
      {"directory past the end", ArchiveHeader(kMagic, 16, 128) + ArchiveRecord("a", 16, 0).substr(0, 100)},
      {"directory of 2 GB in a tiny file", ArchiveHeader(kMagic, 16, kMax - 16)},
      {"offset plus length overflowing 32 bits", ArchiveHeader(kMagic, kMax, kMax)},
      {"entry inside the header", WithRecord(4, 4)},
      {"entry offset negative", WithRecord(-1, 4)},
      {"entry length negative", WithRecord(16, -4)},
      {"entry running into the directory", WithRecord(16, 5)},
      {"entry past the end", WithRecord(16, 4000)},
      {"entry offset and length overflowing", WithRecord(kMax - 2, kMax - 2)},
      {"entry at the very end", WithRecord(kMax, 0)},
  };
  for (const HostileCase& c : cases) {
    TPAKFile archive;
    // Opened for writing on purpose: a refused opening must still leave the archive closed and the
    // file byte for byte as written.
    EXPECT_THROW(archive.OpenArchive(Write(c.bytes), OpenMode::ReadWrite), ArchiveError) << c.title;
    EXPECT_FALSE(archive.IsOpen()) << c.title;
    EXPECT_EQ(ReadFile(file_), c.bytes) << c.title;
  }
}

TEST_F(HostileArchiveTest, ReadableButIrregularArchivesAreReadButNotChanged) {
  const std::string twoRecords = ArchiveRecord("a", 16, 2) + ArchiveRecord("b", 18, 2);
  // In "overlapping entries" a covers 16 and 17 and b 17 and 18; in "entries out of order" b's
  // data comes first, yet a is still the first name, so names follow the directory, not the data.
  const HostileCase cases[] = {
      {"directory length not a multiple of 128", ArchiveHeader(kMagic, 20, 128 + 5) + "aabb" + ArchiveRecord("a", 16, 2) + "12345"},
      {"bytes after the directory", ArchiveHeader(kMagic, 20, 128) + "aabb" + ArchiveRecord("a", 16, 2) + "trailing"},
      {"entries out of order", ArchiveHeader(kMagic, 20, 256) + "bbaa" + ArchiveRecord("a", 18, 2) + ArchiveRecord("b", 16, 2)},
      {"gap between entries", ArchiveHeader(kMagic, 21, 256) + "aa-bb" + ArchiveRecord("a", 16, 2) + ArchiveRecord("b", 19, 2)},
      {"overlapping entries", ArchiveHeader(kMagic, 19, 256) + "aab" + ArchiveRecord("a", 16, 2) + ArchiveRecord("b", 17, 2)},
      {"data not ending at the directory", ArchiveHeader(kMagic, 22, 256) + "aabb!!" + twoRecords},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.title);
    TPAKFile archive;
    ASSERT_TRUE(archive.OpenArchive(Write(c.bytes), OpenMode::ReadWrite));
    EXPECT_EQ(test::AllNames(archive).front(), "a");
    EXPECT_NO_THROW(archive.ReadEntry(archive.EntryCount() - 1));
    // Reading works, but adding and deleting must both be refused and leave the file untouched.
    EXPECT_THROW(archive.AddEntry("c", "", "cc"), ArchiveError);
    EXPECT_THROW(archive.DeleteEntry(0), ArchiveError);
    EXPECT_EQ(ReadFile(file_), c.bytes);
  }
}

TEST_F(HostileArchiveTest, ArchiveDamagedAfterOpeningGivesErrorsOnRead) {
  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(Write(EncodeArchive({{"a", "abcdef"}})), OpenMode::ReadWrite));
  // 18 bytes keep the header and two data bytes and drop the directory, so every later call must
  // check the file again instead of trusting what opening read.
  std::filesystem::resize_file(file_, 18);
  EXPECT_THROW(archive.ReadEntry(0), ArchiveError);
  EXPECT_THROW(archive.ReloadNames(), ArchiveError);
  EXPECT_THROW(archive.AddEntry("b", "", "b"), ArchiveError);
}

TEST_F(HostileArchiveTest, AddingBeyondTwoGigabytesIsRefused) {
  // A sparse file: one entry filling the data area up to just below 2 GB.
  const std::int32_t directoryOffset = kMax - 300;
  // resize_file then pads with zeros up to the directory offset without writing them, and the
  // record is appended after the padding.
  WriteFile(file_, ArchiveHeader(kMagic, directoryOffset, 128));
  std::filesystem::resize_file(file_, static_cast<std::uintmax_t>(directoryOffset));
  {
    // The stream closes at the end of the block, so the record is in the file before the archive
    // opens it.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << ArchiveRecord("huge", 16, directoryOffset - 16);
  }
  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(file_, OpenMode::ReadWrite));
  archive.AddEntry("fits", "", "");
  // After "fits" the directory ends at kMax - 44; 100 more data bytes and a third record would end
  // at kMax + 184, past the 32-bit range.
  EXPECT_THROW(archive.AddEntry("too much", "", std::string(100, 'x')), ArchiveError);
  // The refused addition leaves the size from "fits": the offset plus two records.
  EXPECT_EQ(std::filesystem::file_size(file_), static_cast<std::uintmax_t>(directoryOffset) + 256);
  EXPECT_EQ(archive.EntryCount(), 2);
}

// Exercises everything a caller does with an opened archive; only ArchiveError may escape.
void UseEverything(const std::filesystem::path& file, const std::filesystem::path& scratch) {
  TPAKFile archive;
  // Only ArchiveError is caught, so any other exception from these calls escapes to fail the test.
  try {
    if (!archive.OpenArchive(file, OpenMode::ReadWrite)) return;
    for (int i = 0; i < archive.EntryCount(); ++i) archive.ReadEntry(i);
    for (const char* folder : {"Text", "Text/A", "zelvo.dat", ""}) {
      ListArchiveDir(archive, folder, "dir");
      ListArchiveDir(archive, folder, "file");
    }
    if (archive.EntryCount() > 0) archive.ExtractEntry(archive.Name(0), scratch);
    archive.AddEntry("added", "Text/A/", "new data");
    archive.DeleteEntry(0);
    archive.ReloadNames();
  } catch (const ArchiveError&) {
  }
}

TEST_F(HostileArchiveTest, MutatedArchivesGiveResultsOrArchiveErrors) {
  const std::string valid =
      EncodeArchive({{"Text/A/info", "info"}, {"Text/A/B/x.zelvo", "scrambled"}, {"Images/c.jpg", ""}});
  const auto scratch = folder_ / "extracted";
  // Every header byte and every offset and length byte of the records, with values that
  // turn numbers negative, huge, zero or slightly off; a few name bytes too.
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < 16; ++at) positions.push_back(at);
  // The three records are taken to be the last 384 bytes of the encoded archive.
  const std::size_t directory = valid.size() - 3 * 128;
  for (std::size_t record = 0; record < 3; ++record) {
    const std::size_t start = directory + record * 128;
    // Bytes 120 to 127 of a record hold its offset and length; bytes 0 and 5 fall in the name.
    for (std::size_t at = 120; at < 128; ++at) positions.push_back(start + at);
    positions.push_back(start);
    positions.push_back(start + 5);
  }
  for (const std::size_t at : positions) {
    for (const unsigned char value : {0x00, 0xff, 0x80, 0x7f, 0x01}) {
      std::string mutated = valid;
      mutated[at] = static_cast<char>(value);
      Write(mutated);
      UseEverything(file_, scratch);
    }
    std::string shifted = valid;
    // Adding one wraps 0xff round to 0x00.
    shifted[at] = static_cast<char>(shifted[at] + 1);
    Write(shifted);
    UseEverything(file_, scratch);
  }
  // Prefixes of 0, 7, 14, ... bytes, each shorter than the archive, cut it inside the header, data
  // or directory.
  for (std::size_t length = 0; length < valid.size(); length += 7) {
    Write(valid.substr(0, length));
    UseEverything(file_, scratch);
  }
}

}  // namespace
}  // namespace zelvo
