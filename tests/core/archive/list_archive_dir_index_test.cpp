// Folder listings go through the archive's folder index; they, and the counts of what they
// list, must answer exactly as a pass over every name does, whatever the names and after
// every change.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "support/archive_names.h"
#include "support/temp_folder.h"
#include "core/library/archive/archive_listing.h"
#include "core/library/archive/pak_file.h"

namespace zelvo {
namespace {

using archive_listing::ScanArchiveDir;

// Name parts that meet at the edges of the upper-case rule: ASCII and windows-1251 letters
// in both cases (а/А 0xE0/0xC0, я/Я 0xFF/0xDF), ё/Ё (0xB8/0xA8, left alone), bytes that
// sort between the capitals and the small letters ('_', '`', '[', '{') or just below "/"
// ('.', '-'), and the names the listing treats specially.
const std::vector<std::string> kParts = {
    "a",  "A",    "b",    "B",      "z",       "Z",  "_",  "`",    "[",   "{",          ".",
    "-",  "\xE0", "\xC0", "\xFF",   "\xDF",    "\xB8", "\xA8", "\xE0\xFF", "\xC0\xDF", "info",
    "INFO", "list", "List", ".zelvo", "a.zelvo", "A.ZELVO", "list.zelvo", "",
};

std::string RandomPart(std::mt19937& random) {
  return kParts[std::uniform_int_distribution<std::size_t>(0, kParts.size() - 1)(random)];
}

// One to four parts joined by "/", parts possibly empty; sometimes a part of two pieces.
std::string RandomName(std::mt19937& random) {
  const int parts = std::uniform_int_distribution<int>(1, 4)(random);
  std::string name;
  for (int i = 0; i < parts; ++i) {
    if (i > 0) name += '/';
    name += RandomPart(random);
    if (random() % 4 == 0) name += RandomPart(random);
  }
  return name;
}

// Every folder a name lies in (each cut before a "/"), in the stored spelling, upper-cased
// and lower-cased, and a few folders that need not exist.
std::set<std::string> FoldersToList(const std::vector<std::string>& names, std::mt19937& random) {
  std::set<std::string> folders = {"", "zelvo.dat", "ZELVO.DAT", "/", "a", "A", "\xE0", "\xB8"};
  for (const std::string& name : names) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      const std::string folder = name.substr(0, slash);
      std::string lower = folder;
      for (char& c : lower) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) c = static_cast<char>(byte + 32);
      }
      folders.insert({folder, UpperText(folder), lower});
    }
  }
  for (int i = 0; i < 5; ++i) folders.insert(RandomName(random));
  return folders;
}

class ListArchiveDirIndexTest : public ::testing::Test {
 protected:
  void OpenEmpty() {
    archive_.CloseAll();
    std::ofstream(file_, std::ios::trunc);
    ASSERT_TRUE(archive_.OpenArchive(file_, OpenMode::ReadWrite));
  }

  void ExpectSameAsScan(const std::string& when) {
    for (const std::string& folder : FoldersToList(test::AllNames(archive_), random_)) {
      for (const std::string_view mode : {"dir", "file", "files"}) {
        const std::vector<std::string> listed = ScanArchiveDir(archive_, folder, mode);
        ASSERT_EQ(ListArchiveDir(archive_, folder, mode), listed) << when << ": folder \"" << folder << "\" mode " << mode;
        std::vector<std::string> visited;
        VisitArchiveDir(archive_, folder, mode, [&](std::string_view name) { visited.emplace_back(name); });
        ASSERT_EQ(visited, listed) << when << ": visiting folder \"" << folder << "\" mode " << mode;
        ASSERT_EQ(CountArchiveDir(archive_, folder, mode), static_cast<int>(listed.size()))
            << when << ": folder \"" << folder << "\" mode " << mode;
      }
    }
  }

  test::TempFolder folder_;
  std::filesystem::path file_ = folder_ / "zelvo.dat";
  TPAKFile archive_;
  std::mt19937 random_{17};
};

TEST_F(ListArchiveDirIndexTest, AgreesWithAPlainScanForEveryFolderAndModeAcrossChanges) {
  for (int library = 0; library < 40; ++library) {
    OpenEmpty();
    // Every tenth library large enough that names meet again in many folders and spellings.
    const int count = std::uniform_int_distribution<int>(0, library % 10 == 0 ? 150 : 24)(random_);
    for (int i = 0; i < count; ++i) archive_.AddEntry(RandomName(random_), "", "");
    ExpectSameAsScan("opened");  // builds the index
    for (int i = 0; i < 4; ++i) archive_.AddEntry(RandomName(random_), "", "");
    ExpectSameAsScan("after adding");
    for (int i = 0; i < 4 && archive_.EntryCount() > 0; ++i) {
      archive_.DeleteEntry(std::uniform_int_distribution<int>(0, archive_.EntryCount() - 1)(random_));
    }
    ExpectSameAsScan("after deleting");
    archive_.ReloadNames();
    ExpectSameAsScan("after reloading");
  }
}

TEST_F(ListArchiveDirIndexTest, ListsTheActiveArchiveAfterAnotherIsOpened) {
  OpenEmpty();
  archive_.AddEntry("Text/A/x.zelvo", "", "");
  ASSERT_EQ(ListArchiveDir(archive_, "Text/A", "file"), std::vector<std::string>{"x"});
  const auto other = folder_ / "other.dat";
  std::ofstream(other, std::ios::trunc);
  ASSERT_TRUE(archive_.OpenArchive(other, OpenMode::ReadWrite));
  archive_.AddEntry("Text/A/y.zelvo", "", "");
  EXPECT_EQ(ListArchiveDir(archive_, "Text/A", "file"), std::vector<std::string>{"y"});
  archive_.CloseAll();
  EXPECT_TRUE(ListArchiveDir(archive_, "Text/A", "file").empty());
}

}  // namespace
}  // namespace zelvo
