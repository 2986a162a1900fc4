/*
 * Checks folder listings and UpperText on archives whose names are written from UTF-8 literals in
 * windows-1251. Open writes one entry of empty data per name and opens the archive read-only;
 * Listed converts the folder in and each listed name back, so the cases can be written in UTF-8.
 */
#include <gtest/gtest.h>

#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

using test::ArchiveEntry;
using test::EncodeArchive;
using List = std::vector<std::string>;

class ListArchiveDirTest : public ::testing::Test {
 protected:
  // Rewrites the file on each call, so the archive holds only the names passed, duplicates
  // included.
  void Open(const std::vector<std::string>& names) {
    std::vector<ArchiveEntry> entries;
    for (const std::string& name : names) entries.push_back({Utf8ToCp1251(name), ""});
    test::WriteFile(file_, EncodeArchive(entries));
    ASSERT_TRUE(archive_.OpenArchive(file_, OpenMode::ReadOnly));
  }
  List Listed(const std::string& folder, const std::string& mode) {
    List names;
    for (const std::string& name : ListArchiveDir(archive_, Utf8ToCp1251(folder), mode)) {
      names.push_back(Cp1251ToUtf8(name));
    }
    return names;
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
  TPAKFile archive_;
};

struct ListCase {
  std::string folder, mode;
  List expected;
};

TEST_F(ListArchiveDirTest, ListsSubfoldersOrFilesDirectlyUnderAFolder) {
  Open({"Text/A/info", "Text/A/B/list", "Text/A/B/x.zelvo", "Text/A/C/list", "Text/A/B/y.ZELVO",
        "Text/A/B/list.zelvo", "Text/A/B/info", "Text/A/B/x.zelvo", "Text/AB/z.zelvo", "version", "score",
        "info", "Images/c.jpg"});
  // As these cases expect, "zelvo.dat" stands for the archive root, and "file" lists each name
  // once with a lower-case ".zelvo" cut off and leaves out info, while y.ZELVO keeps its ending.
  const ListCase cases[] = {
      {"Text/A", "dir", {"B", "C"}},
      {"Text/A", "file", {}},
      {"Text/A/B", "file", {"x", "y.ZELVO", "list"}},
      {"text/a/b", "file", {"x", "y.ZELVO", "list"}},
      {"Text/A/B", "dir", {}},
      {"Text", "dir", {"A", "AB"}},
      {"zelvo.dat", "dir", {"Text", "Images"}},
      {"zelvo.dat", "file", {"version", "score"}},
      {"Text/A", "files", {}},
      {"Nowhere", "file", {}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(Listed(c.folder, c.mode), c.expected) << c.folder << " " << c.mode;
  }
}

TEST_F(ListArchiveDirTest, FolderMatchesWithoutCaseExceptYo) {
  Open({"Text/Ёжик/Альбом/list", "Text/Ёжик/Альбом/Песня.zelvo", "Text/Яблоко/Б/list"});
  // ё (0xB8) is not upper-cased to Ё (0xA8), so "ёжик" misses the stored "Ёжик", while the other
  // Cyrillic letters match in either case.
  const ListCase cases[] = {
      {"TEXT/ЁЖИК", "dir", {"Альбом"}},
      {"text/Ёжик/альбом", "file", {"Песня"}},
      {"text/ёжик", "dir", {}},  // ё is not Ё here
      {"Text/ЯБЛОКО", "dir", {"Б"}},
      {"Text/яблоко", "dir", {"Б"}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(Listed(c.folder, c.mode), c.expected) << c.folder << " " << c.mode;
  }
}

TEST(UpperTextTest, CapitalisesAsciiAndTheCyrillicRangeOnly) {
  std::string allCyrillicSmall;
  std::string allCyrillicCapital;
  // Subtracting 32 maps the small letters 0xE0 to 0xFF onto the capitals 0xC0 to 0xDF.
  for (int c = 0xE0; c <= 0xFF; ++c) {
    allCyrillicSmall += static_cast<char>(c);
    allCyrillicCapital += static_cast<char>(c - 32);
  }
  EXPECT_EQ(UpperText("Text/abc-xyz_09"), "TEXT/ABC-XYZ_09");
  EXPECT_EQ(UpperText(allCyrillicSmall), allCyrillicCapital);
  EXPECT_EQ(UpperText(allCyrillicCapital), allCyrillicCapital);
  EXPECT_EQ(UpperText(Utf8ToCp1251("ёЁїі")), Utf8ToCp1251("ёЁїі"));
  // The embedded NUL must neither end the conversion nor be changed.
  EXPECT_EQ(UpperText(std::string("a\0b", 3)), std::string("A\0B", 3));
}

}  // namespace
}  // namespace zelvo
