// zelvo-pack apply-update killed at random points of its run: afterwards the library opens,
// verifies, and is byte for byte either the library before or the library after the update.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/library/archive/pak_file.h"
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

pid_t StartApply(const fs::path& library, const fs::path& update) {
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stderr);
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

}  // namespace
}  // namespace zelvo::testing
