#pragma once
// The archive's own thin layer over POSIX files: positioned reads and writes, syncs,
// truncation and locks, each failure an ArchiveError naming the file. Every change
// to a file (create, write, sync, truncate, remove) passes through here and is counted, so
// tests can make the N-th change fail, or stop all further changes as a crash would.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/library/archive/pak_file.h"

namespace zelvo::archive_io {

enum class FaultKind {
  Fail,   // the N-th change fails (as on a full disk); later changes work again
  Crash,  // the N-th change is torn half way, and it and every later change fail
};

// Which file an open descriptor or a name stands for, and the state of its bytes as far as
// the system tells without reading them.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;  // the last change of the bytes, in nanoseconds
  // The last change of the file or its attributes, in nanoseconds. Unlike the modification
  // time, nobody can set it back: bytes rewritten in place with the old size and
  // modification time put back still change it.
  std::int64_t StatusChangedNs = 0;
  std::uint64_t Links = 0;  // names the file has; 0 once it was removed or renamed over
  bool SameFile(const FileIdentity& other) const { return Device == other.Device && Inode == other.Inode; }
  bool operator==(const FileIdentity&) const = default;
};

// Test hook: counting starts anew; `changeNumber` is 1-based.
void InjectFault(int changeNumber, FaultKind kind);
// Test hook: no more injected faults; the count starts anew.
void ClearFaults();
// The number of changes attempted since the last InjectFault or ClearFaults.
int ChangesCounted();

class PosixFile {
 public:
  enum class Access {
    Read,
    ReadWrite,
    // Read, refusing a symbolic link under the name (ELOOP): for files that must be the
    // very ones placed there, not whatever a link points at.
    ReadNoLink,
    // A new file (mode 0600), created exclusively: a name already taken, by a link too, is
    // refused with EEXIST (see CreateNewFile).
    CreateNew,
  };

  PosixFile() = default;
  PosixFile(const std::filesystem::path& file, Access access);
  ~PosixFile();
  PosixFile(PosixFile&& other) noexcept;
  PosixFile& operator=(PosixFile&& other) noexcept;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }

  std::int64_t Size() const;
  // Reads exactly `count` bytes at `offset`; fewer bytes in the file is an error.
  std::string ReadAt(std::int64_t offset, std::size_t count) const;
  void ReadInto(std::int64_t offset, char* buffer, std::size_t count) const;
  void WriteAt(std::int64_t offset, std::string_view bytes);
  // Copies `count` bytes at `from` of `source` to `to` of this file inside the kernel, the
  // bytes never passing through the program. False when the kernel will not copy between
  // these two files (another file system, a kind of file it cannot copy) or the source is
  // shorter: the caller then copies through memory, which writes the same bytes again and
  // says why it fails. Write failures are errors as for WriteAt.
  bool CopyFrom(const PosixFile& source, std::int64_t from, std::int64_t to, std::int64_t count);
  void Sync();
  void Truncate(std::int64_t size);

  // flock without waiting; false when another process holds a conflicting lock. Changing a
  // held lock into the other kind is not atomic: when it fails, no lock is held any more.
  bool TryLockShared();
  bool TryLockExclusive();
  // False when the file's name now stands for another file (it was replaced or removed
  // since it was opened): a lock on this one would guard nothing.
  bool StillAtItsPath() const;
  FileIdentity Identity() const;
  // How many names (hard links) the file has.
  int LinkCount() const;

  void Close();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

bool FileExists(const std::filesystem::path& file);

// The identity of the file a name stands for, links followed; nullopt when there is none.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// The name with every symbolic link in it resolved; the name as given when it cannot be
// resolved (a missing file: whoever opens it then says why).
std::filesystem::path RealPathOf(const std::filesystem::path& file);

// Removes the file; a missing one is fine. The removal is durable after SyncFolderOf.
void RemoveFile(const std::filesystem::path& file);
// Makes a created or removed name in the file's folder durable.
void SyncFolderOf(const std::filesystem::path& file);
// Puts `from` in the place of `to` in one step (both in one folder); durable after
// SyncFolderOf.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zelvo::archive_io
