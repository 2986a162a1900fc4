#include "platform/system/process_locks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "test_support.h"

namespace zelvo {
namespace {

using test::HelperProcess;
using test::TempFolder;
using test::WriteFile;

constexpr const char* kName = "Zelvo v2.1";

TEST(InstanceLockTest, SecondProgramSeesTheFirstAndACrashFreesTheLock) {
  TempFolder folder;
  HelperProcess first({"lock", folder.Path().string(), kName});
  EXPECT_EQ(first.ReadLine(), "started");
  HelperProcess second({"lock", folder.Path().string(), kName});
  EXPECT_EQ(second.ReadLine(), "running");
  HelperProcess otherName({"lock", folder.Path().string(), "Other"});
  EXPECT_EQ(otherName.ReadLine(), "started");
  first.Kill();
  HelperProcess afterCrash({"lock", folder.Path().string(), kName});
  EXPECT_EQ(afterCrash.ReadLine(), "started");
}

TEST(InstanceLockTest, ProgramsStartedTogetherRunOnlyOnce) {
  TempFolder folder;
  std::vector<std::unique_ptr<HelperProcess>> programs;
  for (int i = 0; i < 8; ++i) {
    programs.push_back(std::make_unique<HelperProcess>(std::vector<std::string>{"lock", folder.Path().string(), kName}));
  }
  int started = 0;
  for (auto& program : programs) {
    const std::string answer = program->ReadLine();
    EXPECT_TRUE(answer == "started" || answer == "running") << answer;
    started += answer == "started";
  }
  EXPECT_EQ(started, 1);
}

TEST(InstanceLockTest, LockThatCannotBeMadeLetsTheProgramStart) {
  TempFolder folder;
  EXPECT_FALSE(IsAlreadyRunning(folder / "missing", kName));
  EXPECT_FALSE(IsAlreadyRunning("", kName));
  struct stat info {};
  EXPECT_NE(::stat((folder / "missing").c_str(), &info), 0);
}

TEST(FileInUseTest, LibraryHeldByAnotherProgramIsInUse) {
  TempFolder folder;
  const auto library = folder / "zelvo.dat";
  WriteFile(library, "ZELVO");
  EXPECT_FALSE(IsFileInUse(library));
  {
    HelperProcess holder({"hold-shared", library.string()});
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_TRUE(IsFileInUse(library));
  }
  EXPECT_FALSE(IsFileInUse(library));
  HelperProcess checker({"in-use", library.string()});
  EXPECT_EQ(checker.ReadLine(), "free");
}

TEST(FileInUseTest, FileThatCannotBeOpenedForWritingIsInUse) {
  TempFolder folder;
  EXPECT_TRUE(IsFileInUse(folder / "missing.dat"));
  std::filesystem::create_directory(folder / "folder.dat");
  EXPECT_TRUE(IsFileInUse(folder / "folder.dat"));
  if (::geteuid() != 0) {  // root may write any file
    WriteFile(folder / "readonly.dat", "ZELVO");
    ::chmod((folder / "readonly.dat").c_str(), 0444);
    EXPECT_TRUE(IsFileInUse(folder / "readonly.dat"));
  }
}

}  // namespace
}  // namespace zelvo
