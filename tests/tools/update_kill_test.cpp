// zelvo-pack apply-update killed at random points of its run: afterwards the library opens,
// verifies, and is byte for byte either the library before or the library after the update.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "core/library/archive/pak_file.h"
#include "core/library/archive/pending_file.h"
#include "pack_runner.h"

namespace zelvo::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A library of some megabytes, so that the run lasts long enough to be hit in the middle,
// and an update that replaces half its texts and deletes a tenth.
void WriteLibraryAndUpdate(const fs::path& library, const fs::path& update) {
  std::vector<test::ArchiveEntry> entries = {{"version", "2.1\r\n"}, {"score", "0\r\n0\r\n0\r\n"}};
  std::vector<test::ArchiveEntry> updateEntries = {{"update", ""}, {"version", "2.1\r\n"}, {"date", "2024-07-01\r\n"}};
  std::string deletions;
  int carried = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string name = "Text/Artist " + std::to_string(i % 20) + "/Album/Track " + std::to_string(i) + ".zelvo";
    entries.push_back({name, std::string(30000, static_cast<char>('a' + i % 26))});
    if (i % 10 == 3) deletions += name + "\r\n";
    if (i % 2 == 0) {
      updateEntries.push_back({name, std::string(20000 + i, static_cast<char>('A' + i % 26))});
      ++carried;
    }
  }
  updateEntries.push_back({"score", "20\r\n20\r\n" + std::to_string(carried) + "\r\n"});
  updateEntries.push_back({"delete", deletions});
  test::WriteArchive(library, entries);
  test::WriteArchive(update, updateEntries);
}

// `sizeLimit`: the largest file the run may write (ulimit -f), 0 for none. Its messages go
// to `errors` (none: thrown away).
pid_t StartApply(const fs::path& library, const fs::path& update, rlim_t sizeLimit = 0, const fs::path& errors = {}) {
  const pid_t child = fork();
  if (child == 0) {
    freopen(errors.empty() ? "/dev/null" : errors.c_str(), "w", stderr);
    // As from a terminal: the test runner may have had these ignored.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(signal, SIG_DFL);
    if (sizeLimit != 0) {
      const rlimit limit{sizeLimit, sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execl(ZELVO_PACK_EXE, ZELVO_PACK_EXE, "apply-update", library.c_str(), update.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

int Wait(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(UpdateKill, KilledAtAnyPointLeavesTheOldOrTheNewLibrary) {
  TempFolder folder;
  const fs::path library = folder / "zelvo.dat";
  const fs::path update = folder / "u.udt";
  WriteLibraryAndUpdate(library, update);
  const std::string before = ReadFile(library);

  const auto start = Clock::now();
  const int status = Wait(StartApply(library, update));
  const auto runTime = Clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string after = ReadFile(library);
  ASSERT_NE(after, before);

  // Kill points spread over the whole run, from before it starts reading to after it ends.
  std::mt19937 random(12345);
  std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
  constexpr int kCases = 24;
  int sawOld = 0;
  int sawNew = 0;
  for (int i = 0; i < kCases; ++i) {
    WriteFile(library, before);
    const pid_t child = StartApply(library, update);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    Wait(child);
    const std::string bytes = ReadFile(library);
    EXPECT_TRUE(bytes == before || bytes == after) << "kill " << i;
    (bytes == before ? sawOld : sawNew) += 1;
    TPAKFile reopened;
    EXPECT_TRUE(reopened.OpenArchive(library, OpenMode::ReadWrite)) << "kill " << i;
    EXPECT_EQ(RunPack({"verify", library.string()}).Code, 0) << "kill " << i;
  }
  // A file left behind by a killed run does not stop the next one.
  WriteFile(library, before);
  ASSERT_EQ(RunPack({"apply-update", library.string(), update.string()}).Code, 0);
  EXPECT_EQ(ReadFile(library), after);
  std::cout << kCases << " kills: " << sawOld << " left the old library, " << sawNew << " the new one\n";
}

// Ctrl+C, SIGTERM or a closed terminal while the new library is being written, or its folder
// renamed meanwhile: the run ends with the old library or the new one, and no new library of
// up to the library's size stays behind.
TEST(UpdateKill, InterruptionLeavesNoPendingFile) {
  TempFolder folder;
  const fs::path library = folder / "data" / "zelvo.dat";
  const fs::path update = folder / "u.udt";
  fs::create_directory(folder / "data");
  WriteLibraryAndUpdate(library, update);
  const std::string before = ReadFile(library);
  ASSERT_EQ(RunPack({"apply-update", library.string(), update.string()}).Code, 0);
  const std::string after = ReadFile(library);

  const struct {
    const char* title;
    int signal;  // 0: the folder is renamed
  } interruptions[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"folder renamed", 0}};
  for (const auto& interruption : interruptions) {
    fs::path folderNow = folder / "data";
    WriteFile(library, before);
    const pid_t child = StartApply(library, update);
    // Interrupted once the pending file is there (or, should the run end first, after it).
    while (!fs::exists(archive_io::PendingPathFor(library)) && waitpid(child, nullptr, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (interruption.signal != 0) {
      kill(child, interruption.signal);
    } else {
      folderNow = folder / "data-renamed";
      fs::rename(folder / "data", folderNow);
    }
    const int status = Wait(child);
    const fs::path libraryNow = folderNow / "zelvo.dat";
    const std::string bytes = ReadFile(libraryNow);
    EXPECT_TRUE(bytes == before || bytes == after) << interruption.title;
    EXPECT_FALSE(fs::exists(fs::symlink_status(archive_io::PendingPathFor(libraryNow)))) << interruption.title;
    if (interruption.signal != 0 && WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), interruption.signal) << "the signal ends the run as it would have";
    }
    if (interruption.signal == 0) fs::rename(folderNow, folder / "data");
  }
}

// Past the file-size limit (ulimit -f) the write fails and says so; nothing is left behind.
TEST(UpdateKill, FileSizeLimitIsAWriteErrorWithItsMessage) {
  TempFolder folder;
  const fs::path library = folder / "zelvo.dat";
  const fs::path update = folder / "u.udt";
  WriteLibraryAndUpdate(library, update);
  const std::string before = ReadFile(library);
  const fs::path errors = folder / "errors.txt";
  const int status = Wait(StartApply(library, update, 1 << 20, errors));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = ReadFile(errors);
  EXPECT_NE(said.find("Cannot write \"" + archive_io::PendingPathFor(library).string() + "\": File too large"),
            std::string::npos)
      << said;
  EXPECT_EQ(ReadFile(library), before);
  EXPECT_FALSE(fs::exists(archive_io::PendingPathFor(library)));
}

}  // namespace
}  // namespace zelvo::testing
