#include "core/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  const fs::path& dir_ = folder_.Path();
};

TEST_F(AtomicFileTest, WritesNewFileAndReplacesOldOneKeepingItsMode) {
  const fs::path file = dir_ / "a.txt";
  WriteFileAtomically(file, "first");
  EXPECT_EQ(ReadWholeFile(file), "first");
  ::chmod(file.c_str(), 0640);
  WriteFileAtomically(file, std::string("sec\0ond", 7));
  EXPECT_EQ(ReadWholeFile(file), std::string("sec\0ond", 7));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, FailureLeavesTargetAndFolderAsTheyWere) {
  // A folder in the target's place cannot be replaced by a file, even by root.
  const fs::path target = dir_ / "keep.txt";
  fs::create_directories(target / "inner");
  try {
    WriteFileAtomically(target, "new");
    FAIL() << "expected an error";
  } catch (const FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("keep.txt"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory(target / "inner"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, MissingFolderIsAnErrorNotACrash) {
  EXPECT_THROW(WriteFileAtomically(dir_ / "no" / "such.txt", "x"), FileWriteError);
  EXPECT_THROW(ReadWholeFile(dir_ / "absent"), FileWriteError);
}

}  // namespace
}  // namespace zelvo
