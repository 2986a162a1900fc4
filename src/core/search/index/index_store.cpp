/*
 * Finds, checks, maps and writes phrase index files in a cache folder, and every entry point first
 * passes CacheFolderProblem. OpenPhraseIndex maps the file named from the expected identity
 * read-only and hands its bytes to PhraseIndex::FromBytes, keeping the result only when
 * IndexMatches. WritePhraseIndex runs BuildPhraseIndex inside an atomic file write, turning a
 * stopped build into an exception so that write is abandoned. After a finished build it unlinks
 * the other files of the same device and inode.
 */
#include "core/search/index/index_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/io/atomic_file.h"
#include "core/search/index/library_identity.h"

namespace zelvo::search {
namespace {

namespace fs = std::filesystem;

// Far above the index of any library the archive format can hold.
constexpr std::uint64_t kMaxIndexBytes = std::uint64_t{1} << 34;

// Thrown through the atomic write to drop the temporary file of a stopped build.
struct BuildStopped {};

bool OwnedAndPrivate(const struct stat& info) {
  // Owned by the effective user, with neither the group nor the others write bit set; read bits
  // are not looked at.
  return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void RemoveEarlierStates(const fs::path& folder, const index_format::LibraryIdentity& identity, const fs::path& kept) {
  const std::string prefix = PhraseIndexFilePrefix(identity);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Matches on the device-inode prefix and the .zpi suffix and spares the file just written;
    // directory and unlink errors are not reported.
    if (name.rfind(prefix, 0) == 0 && name.ends_with(".zpi") && entry.path() != kept) {
      ::unlink(entry.path().c_str());  // a link is removed, never followed
    }
  }
}

}  // namespace

std::string CacheFolderProblem(const fs::path& folder) {
  struct stat info {};
  // lstat, so a link named as the folder is seen as a link rather than followed to its target.
  if (::lstat(folder.c_str(), &info) != 0) return std::string("cannot use the folder: ") + std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "the folder is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "not a folder";
  if (!OwnedAndPrivate(info)) return "the folder belongs to another user or others may write in it";
  return {};
}

bool IndexMatches(const PhraseIndex& index, const IndexExpectation& expected) {
  const index_format::Header& header = index.GetHeader();
  return header.library == expected.library && header.keyDigest == KeyDigest(expected.key) &&
         header.textCount == expected.textCount;
}

std::unique_ptr<PhraseIndex> OpenPhraseIndex(const fs::path& folder, const IndexExpectation& expected, std::string& why) {
  why = CacheFolderProblem(folder);
  if (!why.empty()) return nullptr;
  const fs::path file = folder / PhraseIndexFileName(expected.library);
  // O_NOFOLLOW makes the open fail when the file is a link, and O_NONBLOCK keeps the open from
  // waiting when the name is a FIFO; the type is checked afterwards on the descriptor.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ENOENT ? "there is no index yet" : std::string("cannot open the index: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  // Checked on the open descriptor rather than the path; a zero size is refused, as mmap rejects a
  // zero length, and so is anything above kMaxIndexBytes.
  const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && OwnedAndPrivate(info) && info.st_size > 0 &&
                      static_cast<std::uint64_t>(info.st_size) <= kMaxIndexBytes;
  void* map = usable ? ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) {
    why = usable ? std::string("cannot map the index: ") + std::strerror(errno) : "the index is not a regular file of the user's own";
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // The mapping lives as long as this owner, which the PhraseIndex stores, and is unmapped with
  // the size it was mapped with.
  std::shared_ptr<const void> owner(map, [size](const void* at) { ::munmap(const_cast<void*>(at), size); });
  std::unique_ptr<PhraseIndex> index =
      PhraseIndex::FromBytes(std::string_view(static_cast<const char*>(map), size), std::move(owner), why);
  if (index && !IndexMatches(*index, expected)) {
    why = "the index was made for another library, key or state";
    return nullptr;
  }
  return index;
}

fs::path WritePhraseIndex(const fs::path& folder, const IndexBuildJob& job) {
  if (const std::string problem = CacheFolderProblem(folder); !problem.empty()) {
    throw FileWriteError("Cannot write the phrase index in \"" + folder.string() + "\": " + problem, EACCES);
  }
  const fs::path file = folder / PhraseIndexFileName(job.identity);
  // The atomic write would replace a link's target; the file itself is what is replaced here.
  struct stat info {};
  // Any other non-regular entry, not only a link, is unlinked too; an lstat failure, as for a
  // missing file, leaves the name alone.
  if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) ::unlink(file.c_str());
  try {
    WriteFileAtomicallyWith(file, [&](int fd) {
      if (!BuildPhraseIndex(job, fd)) throw BuildStopped{};
    });
  } catch (const BuildStopped&) {
    return {};
  }
  // Reached only after a finished write, so a stopped build or a thrown FileWriteError keeps the
  // earlier states' files.
  RemoveEarlierStates(folder, job.identity, file);
  return file;
}

}  // namespace zelvo::search
