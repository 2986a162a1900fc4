// The lookup through the index must answer exactly as a scan of the names in order does,
// whatever the names, duplicates and changes.
#include <gtest/gtest.h>

#include <random>

#include "core/library/archive/name_index.h"
#include "core/library/archive/pak_file.h"
#include "core/text/case_fold.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

std::optional<int> PlainScan(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualNoCaseCp1251(names[i], name)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Short names from a few letters in both cases (ASCII, Cyrillic, ё/Ё and е), so that
// equal-without-case names and hash collisions are frequent.
std::string RandomName(std::mt19937& random) {
  static const std::string letters = "aAbB/\xB8\xA8\xE5\xC5\xFF\xDF\x80\x90";
  std::string name(std::uniform_int_distribution<std::size_t>(0, 4)(random), ' ');
  for (char& c : name) c = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
  return name;
}

TEST(NameIndexTest, AgreesWithAPlainScanWhileNamesAreAppended) {
  std::mt19937 random(7);
  std::vector<std::string> names;
  archive_index::NameIndex index;
  index.Build(names);
  for (int round = 0; round < 2000; ++round) {
    names.push_back(RandomName(random));
    index.Append(names, static_cast<int>(names.size() - 1));
    const std::string query = RandomName(random);
    ASSERT_EQ(index.Find(names, query), PlainScan(names, query)) << round;
    ASSERT_EQ(index.Find(names, names.back()), PlainScan(names, names.back())) << round;
  }
  archive_index::NameIndex rebuilt;
  rebuilt.Build(names);
  for (int round = 0; round < 2000; ++round) {
    const std::string query = RandomName(random);
    ASSERT_EQ(rebuilt.Find(names, query), PlainScan(names, query));
  }
}

TEST(NameIndexTest, ArchiveLookupAgreesWithAPlainScanAcrossAddsAndDeletes) {
  test::TempFolder folder;
  const auto file = folder / "zelvo.dat";
  test::WriteFile(file, "");
  TPAKFile archive;
  ASSERT_TRUE(archive.OpenArchive(file, OpenMode::ReadWrite));
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    if (archive.EntryCount() > 0 && round % 3 == 2) {
      archive.DeleteEntry(std::uniform_int_distribution<int>(0, archive.EntryCount() - 1)(random));
    } else {
      archive.AddEntry(RandomName(random), "", "x");
    }
    for (int query = 0; query < 20; ++query) {
      const std::string name = RandomName(random);
      ASSERT_EQ(archive.IndexOf(name), PlainScan(archive.Names(), name)) << round;
    }
  }
}

}  // namespace
}  // namespace zelvo
