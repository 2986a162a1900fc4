/*
 * Checks that WriteFileAtomically puts new bytes under a name either whole or not at all. A
 * written or replaced file must have the expected bytes and mode, and a write through a link must
 * reach the file the link names. Each failure must raise FileWriteError with its errno and leave
 * the old file and the folder listing as they were. Each TEST_F gets a fresh temporary folder, and
 * most tests end by listing it, so any leftover temporary file fails them. The last test calls
 * WriteAllBytes directly with substitute write functions.
 */
#include "core/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "core/io/temp_files.h"
#include "core/io/write_all.h"
#include "support/file_bytes.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The 07777 mask keeps the permission, set-id and sticky bits and drops the file-type bits, so
// results compare directly with values such as 0640.
mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

// The error number a failed write reports, or 0 when it wrote.
int WriteError(const fs::path& target, std::string_view bytes) {
  try {
    WriteFileAtomically(target, bytes);
    return 0;
  } catch (const FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find(target.filename().string()), std::string::npos) << e.what();
    return e.SystemError();
  }
}

class AtomicFileTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  // Declared after folder_, so it is bound only once folder_ exists, because members are
  // initialised in declaration order.
  const fs::path& dir_ = folder_.Path();
};

TEST_F(AtomicFileTest, WritesNewFileAndReplacesOldOneKeepingItsMode) {
  const fs::path file = dir_ / "a.txt";
  WriteFileAtomically(file, "first");
  EXPECT_EQ(ReadWholeFile(file), "first");
  ::chmod(file.c_str(), 0640);
  // The second write holds an embedded zero byte and replaces a file whose mode is now 0640. It
  // checks that the length comes from the string and that the replacement keeps the old mode.
  WriteFileAtomically(file, std::string("sec\0ond", 7));
  EXPECT_EQ(ReadWholeFile(file), std::string("sec\0ond", 7));
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, NewFileGetsTheModeTheCreationMaskAllows) {
  const struct {
    mode_t mask;
    mode_t mode;
  } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
  // A new file's mode is 0666 with the mask's bits cleared, for example 0666 & ~027 = 0640.
  for (const auto& c : cases) {
    const fs::path file = dir_ / ("mask" + std::to_string(c.mask));
    // The creation mask is process-wide, so it is restored right after the write and before the
    // check.
    const mode_t previous = ::umask(c.mask);
    WriteFileAtomically(file, "x");
    ::umask(previous);
    EXPECT_EQ(ModeOf(file), c.mode) << "mask " << std::oct << c.mask;
  }
}

TEST_F(AtomicFileTest, FailureLeavesTargetAndFolderAsTheyWere) {
  // A folder in the target's place cannot be replaced by a file, even by root.
  const fs::path target = dir_ / "keep.txt";
  fs::create_directories(target / "inner");
  // The folder in the way makes the write fail with EISDIR, and the listing check proves no
  // temporary file stayed behind.
  EXPECT_EQ(WriteError(target, "new"), EISDIR);
  EXPECT_TRUE(fs::is_directory(target / "inner"));
  EXPECT_EQ(Names(dir_), std::set<std::string>{"keep.txt"});
}

TEST_F(AtomicFileTest, MissingFolderIsAnErrorNotACrash) {
  EXPECT_EQ(WriteError(dir_ / "no" / "such.txt", "x"), ENOENT);
  EXPECT_THROW(ReadWholeFile(dir_ / "absent"), FileWriteError);
}

TEST_F(AtomicFileTest, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path file = dir_ / "big.txt";
  WriteFileAtomically(file, "old");
  // A file size limit fails the write as a full disk does, without a small file system.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going past the file size limit makes write fail with EFBIG instead of
  // ending the process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // 100000 bytes cannot fit under a 4096-byte limit, so writing the temporary file fails part way.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = WriteError(file, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  // The error is checked only after the limit and handler are back, so the reads below are not
  // limited.
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_EQ(Names(dir_), std::set<std::string>{"big.txt"});
}

// Saving over a link writes the file the link names, in that file's folder, and keeps the link.
TEST_F(AtomicFileTest, LinksAreWrittenThrough) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link name -> what it names
    const char* written;                                      // the file that gets the bytes
  } cases[] = {
      {"link in the same folder", {{"a/link.txt", "real.txt"}}, "a/real.txt"},
      {"relative link to another folder", {{"a/link.txt", "../b/real.txt"}}, "b/real.txt"},
      {"link to a link", {{"a/link.txt", "second.txt"}, {"a/second.txt", "../b/real.txt"}}, "b/real.txt"},
      {"dangling link", {{"a/link.txt", "../b/new.txt"}}, "b/new.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = dir_ / c.name;
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    test::WriteFile(root / "a/real.txt", "old");
    test::WriteFile(root / "b/real.txt", "old");
    ::chmod((root / "b/real.txt").c_str(), 0604);
    // Link targets are relative, so they resolve from the link's own folder; that is why ../b
    // leads from a into b.
    for (const auto& [link, to] : c.links) fs::create_symlink(to, root / link);

    WriteFileAtomically(root / "a/link.txt", "new");

    EXPECT_TRUE(fs::is_symlink(root / "a/link.txt"));
    EXPECT_EQ(test::ReadFile(root / c.written), "new");
    EXPECT_EQ(test::ReadFile(root / "a/link.txt"), "new");
    // Only b/real.txt was given mode 0604, so only there is the kept mode checked.
    if (std::string(c.written) == "b/real.txt") {
      EXPECT_EQ(ModeOf(root / c.written), 0604u);
    }
    std::set<std::string> expectedB = {"real.txt"};
    // Folder b must hold real.txt plus the written file's name, which adds new.txt for the
    // dangling link. Any temporary name left in b fails the comparison.
    expectedB.insert(fs::path(c.written).filename().string());
    EXPECT_EQ(Names(root / "b"), expectedB);
  }
}

TEST_F(AtomicFileTest, LinkLoopIsAnError) {
  fs::create_symlink("two", dir_ / "one");
  fs::create_symlink("one", dir_ / "two");
  EXPECT_EQ(WriteError(dir_ / "one", "x"), ELOOP);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"one", "two"}));
}

TEST_F(AtomicFileTest, FileTheUserMayNotWriteIsRefused) {
  ::chmod(dir_.c_str(), 0777);  // the folder is writable, only the file is protected
  const fs::path file = dir_ / "protected.txt";
  test::WriteFile(file, "old");
  // Under root the file goes to another owner id, otherwise it stays the caller's, so the 0444
  // mode set next governs the write made through AsOrdinaryUser.
  ASSERT_EQ(::chown(file.c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), -1), 0);
  ::chmod(file.c_str(), 0444);
  const int error = test::AsOrdinaryUser([&] { return WriteError(file, "new"); });
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(test::ReadFile(file), "old");
  EXPECT_EQ(ModeOf(file), 0444u);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"protected.txt"});
}

// A killed write leaves its temporary file; the next write of the same file removes it,
// but never a file that someone is still writing, nor one that is not ours.
TEST_F(AtomicFileTest, StaleTemporaryFilesAreRemovedAtTheNextWrite) {
  const fs::path target = dir_ / "song.txt";
  const std::string ours = fs::path(TempFileTemplate(target)).filename().string();
  // Dropping the template's last six characters leaves the stem. The cases add exactly six
  // characters to it to look like this target's temporary files, while toolong1 adds eight and
  // must be kept.
  const std::string stem = ours.substr(0, ours.size() - 6);
  const struct {
    std::string name;
    bool old;
    bool locked;
    bool removed;
  } cases[] = {
      {stem + "a1B2c3", true, false, true},
      {stem + "d4E5f6", true, false, true},
      {stem + "g7H8i9", true, true, false},    // a writer still holds it
      {stem + "j0K1l2", false, false, false},  // just created: its writer may not have locked it yet
      {"song.txt.a1B2c3", true, false, false},  // a name of the user's
      {stem + "toolong1", true, false, false},
  };
  std::vector<int> locks;
  for (const auto& c : cases) {
    test::WriteFile(dir_ / c.name, "left over");
    if (c.old) {
      // Access and modification times both go to a fixed moment long past, so the file counts as
      // stale; files skipped here keep fresh times and must survive.
      const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / c.name).c_str(), times, 0), 0);
    }
    if (c.locked) {
      // The descriptor keeps its exclusive flock open until the end of the test, so the lock is
      // held while WriteFileAtomically cleans up.
      locks.push_back(::open((dir_ / c.name).c_str(), O_RDONLY));
      ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
    }
  }
  WriteFileAtomically(target, "text");
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
  EXPECT_EQ(test::ReadFile(target), "text");
  for (const int fd : locks) ::close(fd);
}

TEST_F(AtomicFileTest, LongNamesGetTemporaryNamesThatFit) {
  // The name is 246 bytes in UTF-8, because the six Cyrillic letters take two bytes each. A
  // temporary name longer than the name itself would pass the 255-byte limit checked next.
  const fs::path target = dir_ / (std::string(120, 'x') + std::string(60, 'y') + "ячейка" + std::string(50, 'z') + ".txt");
  ASSERT_LE(target.filename().string().size(), 255u);
  WriteFileAtomically(target, "text");
  EXPECT_EQ(test::ReadFile(target), "text");
}

// Each is passed to WriteAllBytes as its write function: one reports nothing written, one writes
// at most three bytes a call, and one fails with ENOSPC.
ssize_t WritesNothing(int, const void*, size_t) { return 0; }
ssize_t WritesThreeBytes(int fd, const void* data, size_t size) { return ::write(fd, data, std::min<size_t>(size, 3)); }
ssize_t FullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST(WriteAllBytesTest, ShortWritesResumeAndStuckOrFailingWritesEnd) {
  test::TempFolder folder;
  const fs::path file = folder / "out";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The 12 bytes of "short writes" go out in four calls of three bytes, with WriteAllBytes calling
  // again after each short write.
  EXPECT_EQ(WriteAllBytes(fd, "short writes", WritesThreeBytes), 0);
  // A call that never makes progress is reported as EIO rather than retried forever.
  EXPECT_EQ(WriteAllBytes(fd, "stuck", WritesNothing), EIO);
  EXPECT_EQ(WriteAllBytes(fd, "full", FullDisk), ENOSPC);
  EXPECT_EQ(WriteAllBytes(fd, "", WritesNothing), 0);
  ::close(fd);
  EXPECT_EQ(test::ReadFile(file), "short writes");
}

}  // namespace
}  // namespace zelvo
