/*
 * Tests the single-instance lock and the file-in-use checks across processes. Helper processes are
 * started in the lock, hold-shared and in-use modes; each prints one line and keeps what it holds
 * while it runs. The lock is tried against a second start, a crash, simultaneous starts and lock
 * files that cannot work. The file checks are tried against shared holders, exclusive writers and
 * files that cannot be opened for writing.
 */
#include "platform/system/process_locks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/system/folders.h"

#include "test_support.h"

namespace zelvo {
namespace {

using test::HelperProcess;
using test::TempFolder;
using test::WriteFile;

// The lock file is this name plus ".lock" inside the folder, as the failure test builds its path.
constexpr const char* kName = "Zelvo v2.1";

TEST(InstanceLockTest, SecondProgramSeesTheFirstAndACrashFreesTheLock) {
  TempFolder folder;
  HelperProcess first({"lock", folder.Path().string(), kName});
  EXPECT_EQ(first.ReadLine(), "started");
  HelperProcess second({"lock", folder.Path().string(), kName});
  EXPECT_EQ(second.ReadLine(), "running");
  HelperProcess otherName({"lock", folder.Path().string(), "Other"});
  EXPECT_EQ(otherName.ReadLine(), "started");
  // Killing the holder must free the lock with no cleanup of its own, so the next start succeeds.
  // The other name had its own lock and started beside it.
  first.Kill();
  HelperProcess afterCrash({"lock", folder.Path().string(), kName});
  EXPECT_EQ(afterCrash.ReadLine(), "started");
}

TEST(InstanceLockTest, ProgramsStartedTogetherRunOnlyOnce) {
  TempFolder folder;
  std::vector<std::unique_ptr<HelperProcess>> programs;
  // Eight starts race for one lock. Each must answer, and exactly one may say started.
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

// A lock file that cannot work must not let a second start through silently (it would
// then fail for a wrong reason, the library "in use"): the cause is reported.
TEST(InstanceLockTest, LockThatCannotWorkIsReportedWithItsCause) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& lock)> make;
    const char* said;
    bool needsRoot;
  } cases[] = {
      {"link", [](const auto& folder, const auto& lock) { std::filesystem::create_symlink(folder / "elsewhere", lock); },
       "символической ссылкой", false},
      {"folder", [](const auto&, const auto& lock) { std::filesystem::create_directory(lock); }, "папкой", false},
      {"FIFO", [](const auto&, const auto& lock) { ASSERT_TRUE(test::MakeFifo(lock)); }, "не является обычным файлом",
       false},
      {"another user's file",
       [](const auto&, const auto& lock) {
         WriteFile(lock, "");
         ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
       },
       "другому пользователю", true},
      {"missing folder", [](const auto& folder, const auto&) { std::filesystem::remove(folder); },
       "не открывается", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
    TempFolder parent;
    const auto folder = parent / "lock";
    std::filesystem::create_directory(folder);
    const auto lock = folder / (std::string(kName) + ".lock");
    // make either turns the lock path into something other than a plain file the user owns, or
    // removes its folder. IsAlreadyRunning must then throw with a text that names the lock path
    // and the cause.
    c.make(folder, lock);
    try {
      IsAlreadyRunning(folder, kName);
      ADD_FAILURE() << "the lock was taken";
    } catch (const PlatformError& error) {
      EXPECT_NE(error.Failure().Text.find(lock.string()), std::string::npos) << error.Failure().Text;
      EXPECT_NE(error.Failure().Text.find(c.said), std::string::npos) << error.Failure().Text;
    }
  }
}

TEST(FileInUseTest, LibraryHeldByAnotherProgramIsInUse) {
  TempFolder folder;
  const auto library = folder / "zelvo.dat";
  WriteFile(library, "ZELVO");
  EXPECT_FALSE(IsFileInUse(library));
  {
    HelperProcess holder({"hold-shared", library.string()});
    ASSERT_EQ(holder.ReadLine(), "held");
    // Another process's shared flock makes the library in use. Once the holder ends, the library
    // is free again, also when checked from a separate process.
    EXPECT_TRUE(IsFileInUse(library));
  }
  EXPECT_FALSE(IsFileInUse(library));
  HelperProcess checker({"in-use", library.string()});
  EXPECT_EQ(checker.ReadLine(), "free");
}

// A library that is only read is kept from no one but a writer.
TEST(FileInUseTest, OnlyAWriterKeepsAReaderOut) {
  TempFolder folder;
  const auto library = folder / "zelvo.dat";
  WriteFile(library, "ZELVO");
  EXPECT_FALSE(IsFileBeingWritten(library));
  {
    HelperProcess reader({"hold-shared", library.string()});
    ASSERT_EQ(reader.ReadLine(), "held");
    EXPECT_FALSE(IsFileBeingWritten(library));
  }
  // flock belongs to the open file, so a second descriptor of this process stands for a writer.
  const int writer = ::open(library.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  EXPECT_TRUE(IsFileBeingWritten(library));
  ::close(writer);
  EXPECT_FALSE(IsFileBeingWritten(library));
  // A file that does not exist also counts as being written.
  EXPECT_TRUE(IsFileBeingWritten(folder / "missing.dat"));
}

TEST(FileInUseTest, FileThatCannotBeOpenedForWritingIsInUse) {
  TempFolder folder;
  // A missing file and a folder both fail to open for writing, so each counts as in use.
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
