// The check of an update under a limit on the address space (ulimit -v) far below the sizes
// of the library and the update: neither file is mapped or read whole, so the check passes
// as it would without the limit. Both files are sparse: their large entries take no room on
// the disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core/update/update_check.h"
#include "core/update/update_digest.h"
#include "update_fixture.h"

namespace zelvo::update {
namespace {

namespace fs = std::filesystem;
using test::ArchiveEntry;

constexpr std::int32_t kLargeEntry = 256 << 20;
// What the check may add to the address space the process has before it starts.
constexpr rlim_t kHeadroom = rlim_t{96} << 20;

// The entries, then one entry of `largeLength` zero bytes that the file holds as a hole.
void WriteSparseArchive(const fs::path& file, const std::vector<ArchiveEntry>& entries, const std::string& largeName,
                        std::int32_t largeLength) {
  std::string data;
  std::string records;
  std::int32_t offset = 16;
  for (const ArchiveEntry& entry : entries) {
    records += test::ArchiveRecord(entry.name, offset, static_cast<std::int32_t>(entry.data.size()));
    data += entry.data;
    offset += static_cast<std::int32_t>(entry.data.size());
  }
  records += test::ArchiveRecord(largeName, offset, largeLength);
  const std::int32_t directory = offset + largeLength;
  test::WriteFile(file, test::ArchiveHeader(test::kArchiveMagic, directory, static_cast<std::int32_t>(records.size())) + data);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, records.data(), records.size(), directory), static_cast<ssize_t>(records.size()));
  ::close(fd);
}

// The update's digest, its large entry of zero bytes fed a piece at a time.
std::string DigestWithZeros(const std::vector<ArchiveEntry>& entries, const std::string& largeName, std::int32_t largeLength) {
  EntryDigest digest;
  for (const ArchiveEntry& entry : entries) digest.Add(entry.name, entry.data);
  digest.Begin(largeName, largeLength);
  const std::string zeros(1 << 20, '\0');
  for (std::int32_t done = 0; done < largeLength; done += static_cast<std::int32_t>(zeros.size())) digest.Continue(zeros);
  return digest.EntryText();
}

std::int64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoll(line.substr(7)) * 1024;
  }
  return -1;
}

TEST(AddressLimitTest, LargeLibraryAndUpdateAreCheckedUnderALowLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  test::TempFolder folder;
  const fs::path library = folder / "zelvo.dat";
  const fs::path update = folder / "u.udt";
  WriteSparseArchive(library, {{"version", "2.1\r\n"}, {"score", "1\r\n1\r\n1\r\n"}, {"Text/info", "welcome"}},
                     "Text/Big/Album/Old.zelvo", kLargeEntry);
  std::vector<ArchiveEntry> entries = test::UpdateEntries("2024-05-01", "", {});
  const std::string largeName = "Text/Big/Album/New.zelvo";
  entries.push_back({std::string(kDigestEntry), DigestWithZeros(entries, largeName, kLargeEntry)});
  WriteSparseArchive(update, entries, largeName, kLargeEntry);

  const std::int64_t inUse = AddressSpaceInUse();
  ASSERT_GT(inUse, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{static_cast<rlim_t>(inUse) + kHeadroom, static_cast<rlim_t>(inUse) + kHeadroom};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(10);
    int code = 0;
    try {
      TPAKFile libraryArchive;
      TPAKFile updateArchive;
      if (!libraryArchive.OpenArchive(library, OpenMode::ReadWrite)) ::_exit(11);
      const CheckResult check = CheckUpdateFile(updateArchive, libraryArchive, update, {});
      code = check.Passed() && !check.Unverified ? 0 : 12 + static_cast<int>(check.Status);
    } catch (...) {
      code = 9;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the check ended with a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "9: an exception; 10: no limit; 11: the library; 12 and on: the check's status";
#endif
}

}  // namespace
}  // namespace zelvo::update
