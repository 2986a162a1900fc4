#pragma once
// Test libraries: real archive files written into a temporary folder and opened with
// TPAKFile. Texts are written in UTF-8 here and stored as windows-1251.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/archive_writer.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"

namespace zelvo {

inline std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// An entry given in UTF-8: name and data are stored as windows-1251.
inline bench::ArchiveEntry E(std::string_view name, std::string_view data = {}) { return {W(name), W(data)}; }

class LibraryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("zelvo-catalogue-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    archive_.CloseAll();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path WriteFile(std::string_view name, std::string_view bytes) {
    const auto path = dir_ / std::string(name);
    WriteFileAtomically(path, bytes);
    return path;
  }

  // Writes the entries as zelvo.dat and opens it.
  TPAKFile& Open(const std::vector<bench::ArchiveEntry>& entries) {
    const auto path = WriteFile("zelvo.dat", bench::ArchiveBytes(entries));
    archive_.CloseAll();
    EXPECT_TRUE(archive_.OpenArchive(path, OpenMode::ReadOnly));
    return archive_;
  }

  std::filesystem::path dir_;
  TPAKFile archive_;
};

}  // namespace zelvo
