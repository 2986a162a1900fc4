#pragma once
// Test libraries: real archive files written into a temporary folder by the shared test
// encoder and opened with TPAKFile. Texts are written in UTF-8 here and stored as
// windows-1251.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"
#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo {

inline std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// An entry given in UTF-8: name and data are stored as windows-1251.
inline test::ArchiveEntry E(std::string_view name, std::string_view data = {}) { return {W(name), W(data)}; }

class LibraryFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { archive_.CloseAll(); }

  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) {
    const auto path = dir_ / name;
    test::WriteFile(path, bytes);
    return path;
  }

  // Writes the entries as zelvo.dat and opens it.
  TPAKFile& Open(const std::vector<test::ArchiveEntry>& entries) {
    const auto path = WriteFile("zelvo.dat", test::EncodeArchive(entries));
    archive_.CloseAll();
    EXPECT_TRUE(archive_.OpenArchive(path, OpenMode::ReadOnly));
    return archive_;
  }

  test::TempFolder folder_;
  const std::filesystem::path& dir_ = folder_.Path();
  TPAKFile archive_;
};

}  // namespace zelvo
