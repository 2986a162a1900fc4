// The lookup through the index must answer exactly as a scan of the names in order does,
// whatever the names, duplicates and changes.
#include <gtest/gtest.h>

#include <random>

#include "core/library/archive/entry_names.h"
#include "core/library/archive/pak_file.h"
#include "core/text/case_fold.h"
#include "support/archive_names.h"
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

// Short names from a few letters in both cases (ASCII, Cyrillic, ё/Ё and е) and "/", so
// that equal-without-case names and folders, and hash collisions, are frequent.
std::string RandomName(std::mt19937& random) {
  static const std::string letters = "aAbB//\xB8\xA8\xE5\xC5\xFF\xDF\x80\x90";
  std::string name(std::uniform_int_distribution<std::size_t>(0, 6)(random), ' ');
  for (char& c : name) c = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
  return name;
}

// The names are stored split into folders and file names; each must come back as it went
// in, and be found as the scan finds it, while names are appended and erased.
TEST(NameIndexTest, AgreesWithAPlainScanWhileNamesAreAppendedAndErased) {
  std::mt19937 random(7);
  std::vector<std::string> names;
  archive_index::EntryNames stored;
  const auto expectAgreement = [&](int round) {
    ASSERT_EQ(stored.Size(), static_cast<int>(names.size()));
    if (round % 50 == 0) {
      std::vector<std::string> visited;
      stored.ForEach([&](int, std::string_view name) { visited.emplace_back(name); });
      ASSERT_EQ(visited, names) << round;
      for (int i = 0; i < stored.Size(); ++i) ASSERT_EQ(stored.Name(i), names[static_cast<std::size_t>(i)]);
    }
    const std::string query = RandomName(random);
    ASSERT_EQ(stored.Find(query), PlainScan(names, query)) << round;
    if (!names.empty()) {
      const std::string& known = names[random() % names.size()];
      ASSERT_EQ(stored.Find(known), PlainScan(names, known)) << round;
    }
  };
  for (int round = 0; round < 2000; ++round) {
    if (!names.empty() && round % 7 == 6) {
      const auto at = std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random);
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(at));
      stored.Erase(static_cast<int>(at));
    } else {
      names.push_back(RandomName(random));
      stored.Append(names.back());
    }
    expectAgreement(round);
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
      ASSERT_EQ(archive.IndexOf(name), PlainScan(test::AllNames(archive), name)) << round;
    }
  }
}

}  // namespace
}  // namespace zelvo
