/*
 * Wraps POSIX descriptors for the archive. PosixFile opens only regular files; its positioned
 * reads and writes retry interrupted and short calls, it copies inside the kernel, syncs,
 * truncates and takes flock locks, and it turns each failure into an ArchiveError with the file's
 * name and the errno text. Every call that changes a file first asks CountChange, which counts it
 * in one process-wide FaultState. Through InjectFault, tests make the N-th change fail as on a
 * full disk, or tear it halfway and refuse every later one as after a crash. Free functions treat
 * removing, renaming and syncing a folder the same way.
 */
#include "core/library/archive/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/io/new_file.h"

namespace zelvo::archive_io {
namespace {

// Shared by every counted change in the process. `crashed` stays set until InjectFault or
// ClearFaults replaces the whole state.
struct FaultState {
  int changes = 0;
  int faultAt = 0;  // 0: none
  FaultKind kind = FaultKind::Fail;
  bool crashed = false;
};

// A function-local static, so it is built on first use, before any change can be counted.
FaultState& Faults() {
  static FaultState state;
  return state;
}

// The message is `what`, the quoted path and the strerror text, and errno travels along in the
// error.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
  throw ArchiveError(ArchiveError::Kind::SystemCall, what + " \"" + file.string() + "\": " + std::strerror(error),
                     error);
}

enum class ChangeVerdict { Go, TearHalfway, Refuse };

// Counts one change and says whether it may happen.
ChangeVerdict CountChange() {
  FaultState& state = Faults();
  ++state.changes;
  // After a Crash fault has fired, this refuses every later change until the state is replaced.
  if (state.crashed) return ChangeVerdict::Refuse;
  // With faultAt 3, changes 1 and 2 go and the third gets its kind's verdict. After a Fail fault,
  // the fourth goes again because the count has passed 3.
  if (state.faultAt == 0 || state.changes != state.faultAt) return ChangeVerdict::Go;
  if (state.kind == FaultKind::Fail) return ChangeVerdict::Refuse;
  state.crashed = true;
  return ChangeVerdict::TearHalfway;
}

// For example, 2 s and 5 ns become 2000000005.
std::int64_t Nanoseconds(const struct timespec& time) { return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; }

FileIdentity IdentityFrom(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), info.st_size,
          Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim), static_cast<std::uint64_t>(info.st_nlink)};
}

// Injected failures look like a full disk to the caller.
constexpr int kInjectedError = ENOSPC;

// pwrite may write fewer bytes than asked, so the loop resumes at the advanced offset and retries
// on EINTR. A write of zero bytes is taken as a full disk, so the loop cannot spin.
void WriteFully(int fd, std::int64_t offset, std::string_view bytes, const std::filesystem::path& file) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", file, errno);
    }
    if (written == 0) Fail("Cannot write", file, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
}

}  // namespace

// Replaces the whole state: the count restarts at zero, so changeNumber counts from the next
// change.
void InjectFault(int changeNumber, FaultKind kind) { Faults() = FaultState{0, changeNumber, kind, false}; }
void ClearFaults() { Faults() = FaultState{}; }
int ChangesCounted() { return Faults().changes; }

PosixFile::PosixFile(const std::filesystem::path& file, Access access) : path_(file) {
  if (access == Access::CreateNew) {
    // Creating counts as a change, so an injected fault refuses it before any file appears.
    if (CountChange() != ChangeVerdict::Go) Fail("Cannot create", file, kInjectedError);
    fd_ = CreateNewFile(file, O_WRONLY);
    if (fd_ < 0) Fail("Cannot create", file, errno);
    return;
  }
  // O_NONBLOCK: a FIFO or device under the name must not hang the open; it is refused
  // below. Regular files ignore the flag.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // CreateNew has already returned above; its case only keeps the switch covering every value.
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    case Access::ReadNoLink: flags |= O_RDONLY | O_NOFOLLOW; break;
    case Access::CreateNew: break;
  }
  do {
    fd_ = ::open(file.c_str(), flags);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail("Cannot open", file, errno);
  struct stat info {};
  // A failed fstat or a target that is not a regular file both close the descriptor and throw
  // NotAFile.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    throw ArchiveError(ArchiveError::Kind::NotAFile, "Cannot open \"" + file.string() + "\": it is not a regular file");
  }
}

PosixFile::~PosixFile() { Close(); }

// The moved-from object keeps -1, so its destructor closes nothing.
PosixFile::PosixFile(PosixFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
  // Without this check, a self-move would close the descriptor it is about to keep.
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::int64_t PosixFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("Cannot read the size of", path_, errno);
  return info.st_size;
}

// The buffer is filled completely by ReadInto, or an exception is thrown, so a returned string
// always holds `count` bytes from the file.
std::string PosixFile::ReadAt(std::int64_t offset, std::size_t count) const {
  std::string bytes(count, '\0');
  ReadInto(offset, bytes.data(), count);
  return bytes;
}

void PosixFile::ReadInto(std::int64_t offset, char* buffer, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read", path_, errno);
    }
    // pread returning 0 means the end of the file: the file is shorter than offset + count, which
    // is reported as Damaged rather than as a system failure.
    if (got == 0) {
      throw ArchiveError(ArchiveError::Kind::Damaged, "Cannot read \"" + path_.string() + "\": " + std::to_string(count) +
                         " bytes at offset " + std::to_string(offset) + " lie beyond the end of the file");
    }
    done += static_cast<std::size_t>(got);
  }
}

void PosixFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  // An empty write is not counted as a change and does not touch the file.
  if (bytes.empty()) return;
  switch (CountChange()) {
    case ChangeVerdict::Go: break;
    // A torn write really writes the first half, such as 5 of 11 bytes, before failing, leaving
    // the file as a crash midway would.
    case ChangeVerdict::TearHalfway:
      WriteFully(fd_, offset, bytes.substr(0, bytes.size() / 2), path_);
      [[fallthrough]];
    case ChangeVerdict::Refuse: Fail("Cannot write", path_, kInjectedError);
  }
  WriteFully(fd_, offset, bytes, path_);
}

bool PosixFile::CopyFrom(const PosixFile& source, std::int64_t from, std::int64_t to, std::int64_t count) {
  // An empty copy is not counted as a change.
  if (count == 0) return true;
  switch (CountChange()) {
    case ChangeVerdict::Go: break;
    case ChangeVerdict::TearHalfway:
      // The torn half goes through memory, count / 2 bytes read from the source and written at
      // `to`.
      WriteFully(fd_, to, source.ReadAt(from, static_cast<std::size_t>(count / 2)), path_);
      [[fallthrough]];
    case ChangeVerdict::Refuse: Fail("Cannot write", path_, kInjectedError);
  }
  auto in = static_cast<off_t>(from);
  auto out = static_cast<off_t>(to);
  // copy_file_range advances `in` and `out` itself and may copy fewer bytes than asked, so the
  // loop goes on with what is left.
  for (auto left = static_cast<std::size_t>(count); left > 0;) {
    const ssize_t copied = ::copy_file_range(source.fd_, &in, fd_, &out, left, 0);
    if (copied < 0) {
      if (errno == EINTR) continue;
      // These errors mean the kernel will not copy between these two files. Returning false lets
      // the caller copy through memory instead.
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return false;
      Fail("Cannot write", path_, errno);
    }
    // Zero copied means the source ended before `count` bytes.
    if (copied == 0) return false;
    left -= static_cast<std::size_t>(copied);
  }
  return true;
}

void PosixFile::Sync() {
  // Syncing counts as a change, so a crash can also be injected between a write and its sync.
  if (CountChange() != ChangeVerdict::Go) Fail("Cannot write", path_, kInjectedError);
  if (::fsync(fd_) != 0) Fail("Cannot write", path_, errno);
}

void PosixFile::Truncate(std::int64_t size) {
  if (CountChange() != ChangeVerdict::Go) Fail("Cannot resize", path_, kInjectedError);
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail("Cannot resize", path_, errno);
}

namespace {

// LOCK_NB makes flock return at once. EWOULDBLOCK means a conflicting lock is held, EINTR is
// retried, and any other error throws.
bool TryLock(int fd, int operation, const std::filesystem::path& file) {
  while (::flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) Fail("Cannot lock", file, errno);
  }
  return true;
}

}  // namespace

bool PosixFile::TryLockShared() { return TryLock(fd_, LOCK_SH, path_); }
bool PosixFile::TryLockExclusive() { return TryLock(fd_, LOCK_EX, path_); }

// Compares the device and inode now under the name with those of the open descriptor. A name that
// no longer exists gives nullopt and so false.
bool PosixFile::StillAtItsPath() const {
  const std::optional<FileIdentity> named = IdentityOf(path_);
  return named && named->SameFile(Identity());
}

FileIdentity PosixFile::Identity() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("Cannot examine", path_, errno);
  return IdentityFrom(info);
}

int PosixFile::LinkCount() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("Cannot examine", path_, errno);
  return static_cast<int>(info.st_nlink);
}

// Setting fd_ to -1 makes a second call, or the destructor after it, close nothing.
void PosixFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileExists(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return IdentityFrom(info);
}

// realpath with a null buffer allocates the result, which is freed here after being copied into a
// path.
std::filesystem::path RealPathOf(const std::filesystem::path& file) {
  char* resolved = ::realpath(file.c_str(), nullptr);
  if (!resolved) return file;
  std::filesystem::path real(resolved);
  std::free(resolved);
  return real;
}

void RemoveFile(const std::filesystem::path& file) {
  if (CountChange() != ChangeVerdict::Go) Fail("Cannot remove", file, kInjectedError);
  // ENOENT is accepted because a missing file is already removed.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail("Cannot remove", file, errno);
}

void SyncFolderOf(const std::filesystem::path& file) {
  // A bare file name lies in the current folder, so "." is synced.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (CountChange() != ChangeVerdict::Go) Fail("Cannot write the folder", folder, kInjectedError);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("Cannot open the folder", folder, errno);
  const int result = ::fsync(fd);
  // errno is saved before close, which may overwrite it.
  const int error = errno;
  ::close(fd);
  // EINVAL: the file system has nothing to sync for folders.
  if (result != 0 && error != EINVAL) Fail("Cannot write the folder", folder, error);
}

// Counted as a change like writes, so a test can fail or tear a sequence at the rename step.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (CountChange() != ChangeVerdict::Go) Fail("Cannot rename", from, kInjectedError);
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("Cannot rename", from, errno);
}

}  // namespace zelvo::archive_io
