/*
 * Reads an existing library's header and directory into plan entries, and turns a plan into a new
 * library file that takes the old one's place. ReadLibraryLayout accepts only a library whose
 * entries lie back to back with the directory last. WriteAndReplace sizes the result and checks
 * free space, then creates a pending file and gives it the old file's owner, access list and
 * permissions. It streams header, data and directory through PieceWriter, syncs the file and
 * renames it over the target. OpenReplacedLibrary then reopens the library object on the renamed
 * file and checks that the name still leads to it.
 */
#include "core/update/plan_writer.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/pending_file.h"
#include "core/update/size_text.h"

namespace zelvo::update {
namespace fs = std::filesystem;
using archive_format::kHeaderSize;
using archive_format::kRecordSize;
using archive_io::PosixFile;

namespace {

// 4 << 20 is 4,194,304 bytes; every write call gets one full piece except the final one.
constexpr std::size_t kPieceSize = std::size_t{4} << 20;

std::string NoSpaceText(std::int64_t needed, std::int64_t available) {
  const DistinctSizes sizes = TellApart(needed, available);
  const std::string unit = UnitName(sizes.Unit);
  return "Not enough free space for the updated library: " + sizes.First + " " + unit + " needed, " + sizes.Second +
         " " + unit + " free";
}

std::int64_t FreeSpaceOf(const fs::path& folder) {
  struct statvfs info {};
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 1,000 blocks of
  // 4,096 bytes give 4,096,000. A failed query returns INT64_MAX, which passes the free-space
  // check.
  if (::statvfs(folder.c_str(), &info) != 0) return INT64_MAX;  // unknown: the writes will tell
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

// A bare file name has no parent, so "." stands for the current folder.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

void MakeFolderOf(const fs::path& file) {
  std::error_code error;
  fs::create_directories(FolderOf(file), error);
  if (error) {
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot make the folder \"" + FolderOf(file).string() + "\": " + error.message(), error.value());
  }
}

// Gathers the output in pieces of kPieceSize and writes each piece once.
class PieceWriter {
 public:
  // onProgress is held by reference, so the function object must outlive the writer.
  PieceWriter(PosixFile& out, std::int64_t total, const std::function<void(std::int64_t, std::int64_t)>& onProgress)
      : out_(out), total_(total), onProgress_(onProgress) {
    buffer_.reserve(kPieceSize);
  }

  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t room = kPieceSize - buffer_.size();
      // substr clamps to the bytes left. Flush empties the buffer whenever it fills, so room is at
      // least one on each pass.
      buffer_.append(bytes.substr(0, room));
      bytes.remove_prefix(std::min(room, bytes.size()));
      if (buffer_.size() == kPieceSize) Flush();
    }
  }

  // Copies `length` bytes at `offset` of `source` through the buffer; the bytes copied are
  // fed to `hash` too, when given.
  void Copy(const PosixFile& source, std::int64_t offset, std::int64_t length, Sha256* hash = nullptr) {
    while (length > 0) {
      // A previous Copy can leave the buffer exactly full; flushing first keeps the count below
      // from being zero.
      if (buffer_.size() == kPieceSize) Flush();
      const auto count = static_cast<std::size_t>(std::min<std::int64_t>(length, kPieceSize - buffer_.size()));
      const std::size_t at = buffer_.size();
      buffer_.resize(at + count);
      // The read goes straight into the buffer's tail, and the hash sees exactly those bytes, so
      // what is hashed is what is written.
      source.ReadInto(offset, buffer_.data() + at, count);
      if (hash) hash->Update(std::string_view(buffer_).substr(at, count));
      offset += static_cast<std::int64_t>(count);
      length -= static_cast<std::int64_t>(count);
    }
  }

  void Flush() {
    // Each piece is written at written_, so the pieces lie back to back from offset 0; progress is
    // reported after every piece.
    out_.WriteAt(written_, buffer_);
    written_ += static_cast<std::int64_t>(buffer_.size());
    buffer_.clear();
    if (onProgress_) onProgress_(written_, total_);
  }

 private:
  PosixFile& out_;
  std::int64_t total_;
  const std::function<void(std::int64_t, std::int64_t)>& onProgress_;
  std::string buffer_;
  std::int64_t written_ = 0;
};

std::int64_t ResultSize(const std::vector<const PlannedEntry*>& entries) {
  std::int64_t size = kHeaderSize;
  // Each entry costs its data plus one directory record. A header H and entries of 10 and 20 bytes
  // give H + 30 + 2 × kRecordSize.
  for (const PlannedEntry* entry : entries) size += entry->Data.Length + kRecordSize;
  return size;
}

// Where the system keeps a file's POSIX access list (see acl(5)).
constexpr const char* kAccessListAttribute = "system.posix_acl_access";
// Far above the size of any access list a file system takes.
constexpr std::size_t kMaxAccessListBytes = 64 * 1024;

[[noreturn]] void AccessListFailed(const PosixFile& library, int error) {
  throw ArchiveError(ArchiveError::Kind::SystemCall,
                     "Cannot give the updated library the access list of \"" + library.Path().string() + "\": " +
                         std::strerror(error),
                     error);
}

// The new library gets the old one's access list (users and groups named besides owner and
// group), or none: a default list of the folder, which the new file took at its creation,
// must not widen who may read the library. A file system without access lists has none to
// keep.
void KeepAccessList(PosixFile& out, const PosixFile& library) {
  std::string list(kMaxAccessListBytes, '\0');
  const ssize_t size = ::fgetxattr(library.Descriptor(), kAccessListAttribute, list.data(), list.size());
  if (size < 0) {
    // ENODATA means the old file has no list, and ENOTSUP that the file system keeps none. In both
    // cases any list the new file inherited from its folder is removed.
    if (errno != ENODATA && errno != ENOTSUP) AccessListFailed(library, errno);
    if (::fremovexattr(out.Descriptor(), kAccessListAttribute) != 0 && errno != ENODATA && errno != ENOTSUP) {
      AccessListFailed(library, errno);
    }
    return;
  }
  list.resize(static_cast<std::size_t>(size));
  if (::fsetxattr(out.Descriptor(), kAccessListAttribute, list.data(), list.size(), 0) != 0) {
    AccessListFailed(library, errno);
  }
}

// The new library gets the old one's owner and group, then its access list and its
// permissions (a change of owner may clear some). A process that may not give files away
// (not root) is refused before anything is written: the library would change hands. A
// user's copy stays theirs, under their own folder's rules.
void TakeOwnerAndMode(PosixFile& out, const PosixFile& library, bool userCopy) {
  struct stat old {};
  struct stat created {};
  if (::fstat(library.Descriptor(), &old) != 0 || ::fstat(out.Descriptor(), &created) != 0) {
    const int error = errno;
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot examine \"" + library.Path().string() + "\": " + std::strerror(error), error);
  }
  // A user's copy keeps the old read and write bits and always gives its owner read and write,
  // dropping execute and special bits, so 0444 becomes 0644. Otherwise all twelve mode bits are
  // copied.
  const mode_t mode = userCopy ? (old.st_mode & 0666) | S_IRUSR | S_IWUSR : old.st_mode & 07777;
  // fchown is tried only when the owner or group differ, so a process that already creates files
  // as that owner and group needs no privilege.
  if (!userCopy && (old.st_uid != created.st_uid || old.st_gid != created.st_gid) &&
      ::fchown(out.Descriptor(), old.st_uid, old.st_gid) != 0) {
    const int error = errno;
    throw ForeignOwnerError(ArchiveError::Kind::Refused,
                            "The library \"" + library.Path().string() + "\" belongs to user " + std::to_string(old.st_uid) +
                           ", group " + std::to_string(old.st_gid) +
                           ", and the updated library cannot be given to them (" + std::strerror(error) +
                           "); apply the update as that user or as root",
                       error);
  }
  if (!userCopy) KeepAccessList(out, library);
  if (::fchmod(out.Descriptor(), mode) != 0) {
    const int error = errno;
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot set the permissions of \"" + out.Path().string() + "\": " + std::strerror(error), error);
  }
}

// The update is read through the file that was checked; bytes written into it since would
// make the new library a mix of two files.
void RequireUnchanged(const TPAKFile* update) {
  // Without an update archive there are no update bytes to check.
  if (update && update->ChangedSinceOpened()) throw UpdateChangedError(update->ActiveFile().Path());
}

// Copies an entry of the update, which must be the bytes the check read there.
void CopySealed(PieceWriter& writer, const PlanSources& sources, const DataRef& data) {
  if (!sources.Update || !sources.Seal) {
    throw ArchiveError(ArchiveError::Kind::Refused, "The plan names an update file that was not checked");
  }
  const PosixFile& update = sources.Update->ActiveFile();
  // The seal is looked up by the entry's exact offset and length; a span the check never hashed is
  // refused just like a mismatch.
  const Sha256Hash* checked = sources.Seal->Find(data.Offset, data.Length);
  Sha256 copied;
  writer.Copy(update, data.Offset, data.Length, &copied);
  // The bytes are already in the buffer when this throws, but the throw stops the writing before
  // the rename.
  if (!checked || copied.Finish() != *checked) throw UpdateChangedError(update.Path());
}

void WriteResult(PosixFile& out, const std::string& libraryHeader, const std::vector<const PlannedEntry*>& entries,
                 const PlanSources& sources, std::int64_t total,
                 const std::function<void(std::int64_t, std::int64_t)>& onProgress) {
  const PosixFile& library = sources.Library->ActiveFile();
  PieceWriter writer(out, total, onProgress);
  std::string header = libraryHeader;
  const std::int64_t directoryLength = static_cast<std::int64_t>(entries.size()) * kRecordSize;
  // The directory goes last: with 3 entries it starts at total - 3 × kRecordSize, and ResultSize
  // made total the file's length.
  archive_format::SetDirectory(header, static_cast<std::int32_t>(total - directoryLength),
                               static_cast<std::int32_t>(directoryLength));
  writer.Append(header);
  for (const PlannedEntry* entry : entries) {
    const DataRef& data = entry->Data;
    switch (data.Source) {
      case DataSource::Library: writer.Copy(library, data.Offset, data.Length); break;
      case DataSource::Update: CopySealed(writer, sources, data); break;
      case DataSource::Memory: writer.Append(sources.Memory->at(static_cast<std::size_t>(data.Offset))); break;
    }
  }
  std::int64_t offset = kHeaderSize;
  for (const PlannedEntry* entry : entries) {
    std::string record = entry->LibraryRecord.empty()
                             ? archive_format::EncodeRecord(entry->Name, 0, entry->Data.Length)
                             : entry->LibraryRecord;
    // Offsets run from kHeaderSize in the order the data were written. Lengths 10 and 20 give
    // kHeaderSize and kHeaderSize + 10.
    archive_format::PutInt32(record.data() + archive_format::kNameFieldSize, static_cast<std::int32_t>(offset));
    writer.Append(record);
    offset += entry->Data.Length;
  }
  // Writes what is left in the last, partial piece.
  writer.Flush();
}

}  // namespace

NoSpaceError::NoSpaceError(std::int64_t needed, std::int64_t available)
    : ArchiveError(Kind::SystemCall, NoSpaceText(needed, available), ENOSPC), Needed(needed), Available(available) {}

UpdateChangedError::UpdateChangedError(const fs::path& update)
    : ArchiveError(Kind::Refused, "The update file \"" + update.string() +
                                      "\" was changed by another process after it was checked") {}

LibraryLayout ReadLibraryLayout(const TPAKFile& archive) {
  const PosixFile& file = archive.ActiveFile();
  const fs::path& library = file.Path();
  const std::int64_t size = file.Size();
  if (size < kHeaderSize) throw ArchiveError(ArchiveError::Kind::Damaged, "The library \"" + library.string() + "\" is too short");
  LibraryLayout layout;
  layout.Header = file.ReadAt(0, kHeaderSize);
  archive_format::CheckHeader(layout.Header, size, library);
  const std::int32_t offset = archive_format::DirectoryOffset(layout.Header);
  const std::int32_t length = archive_format::DirectoryLength(layout.Header);
  const auto damaged = [&] {
    return ArchiveError(ArchiveError::Kind::Damaged,
                        "The library \"" + library.string() + "\" is damaged: its entries do not lie back to back with the directory last");
  };
  // The directory must be a whole number of records and must end exactly at the end of the file.
  // The 64-bit sum keeps offset + length from overflowing.
  if (length % kRecordSize != 0 || offset + std::int64_t{length} != size) throw damaged();
  const std::string records = file.ReadAt(offset, static_cast<std::size_t>(length));
  archive_format::DataPlaces places;
  archive_format::AppendRecords(places, records, offset, library);
  archive_format::FinishDirectory(places, offset);
  // contiguous requires the entries to fill the space before the directory back to back, the
  // layout that WriteResult rebuilds.
  if (!places.contiguous) throw damaged();
  layout.Entries.reserve(places.slots.size());
  for (std::size_t i = 0; i < places.slots.size(); ++i) {
    const archive_format::EntrySlot& slot = places.slots[i];
    const std::string record = records.substr(i * kRecordSize, kRecordSize);
    layout.Entries.push_back({std::string(archive_format::RecordName(record.data())), record,
                              {DataSource::Library, slot.offset, slot.length}});
  }
  return layout;
}

PosixFile WriteAndReplace(const std::string& header, const std::vector<const PlannedEntry*>& entries,
                          const PlanSources& sources,
                          const std::function<void(std::int64_t, std::int64_t)>& onProgress,
                          const fs::path& userCopy) {
  const PosixFile& library = sources.Library->ActiveFile();
  const bool toUserCopy = !userCopy.empty();
  const fs::path& target = toUserCopy ? userCopy : library.Path();
  if (toUserCopy) MakeFolderOf(target);
  // A file left by an interrupted application is ours; it must not count as used space.
  // Anything else under its name is left alone and refuses the update below.
  archive_io::RemoveStalePendingFile(target);
  const std::int64_t total = ResultSize(entries);
  // Header offsets and lengths are 32-bit, so a larger result cannot be described; this is refused
  // before any space is taken.
  if (total > INT32_MAX) throw ArchiveError(ArchiveError::Kind::Refused, "The updated library would grow past 2 GB");
  if (const std::int64_t available = FreeSpaceOf(FolderOf(target)); available < total) {
    throw NoSpaceError(total, available);
  }
  archive_io::PendingFile pending(target);
  PosixFile& out = pending.File();
  // Owner, access list and mode are set while the file is still empty, so a refusal here comes
  // before any data is written.
  TakeOwnerAndMode(out, library, toUserCopy);
  // The update is checked once before writing and again after the sync, so a write into it during
  // the copy is caught before the rename.
  RequireUnchanged(sources.Update);
  WriteResult(out, header, entries, sources, total, onProgress);
  out.Sync();
  RequireUnchanged(sources.Update);
  // This is the last check before the rename: if another process put a different file at the name,
  // the rename would replace that file instead of the one read.
  if (!library.StillAtItsPath()) {
    throw ArchiveError(ArchiveError::Kind::InUse,
                       "The library \"" + library.Path().string() + "\" was replaced by another process meanwhile");
  }
  // From here the target is replaced. A failure to sync its folder becomes NotDurableError, which
  // the caller reports as replaced.
  PosixFile replaced = pending.RenameOverArchive();
  try {
    archive_io::SyncFolderOf(target);
  } catch (const ArchiveError& error) {
    throw NotDurableError(error, error.what());
  }
  return replaced;
}

void OpenReplacedLibrary(TPAKFile& library, const fs::path& path, PosixFile& newFile) {
  struct CloseAtEnd {
    PosixFile& file;
    ~CloseAtEnd() { file.Close(); }
  } closeAtEnd{newFile};
  // newFile is closed when WriteAndReplace never returned, for example after a NotDurableError;
  // the shared lock and the identity check are then skipped.
  if (newFile.IsOpen()) newFile.TryLockShared();
  library.CloseAll();
  if (!library.OpenArchive(path, OpenMode::ReadWrite))
    throw ArchiveError(ArchiveError::Kind::Damaged, "the new library is not recognised");
  // Opening by name could reach a file renamed over the path since the rename. Comparing
  // identities catches this and leaves the object closed.
  if (newFile.IsOpen() && !library.ActiveFile().Identity().SameFile(newFile.Identity())) {
    library.CloseAll();
    throw ArchiveError(ArchiveError::Kind::InUse, "its name stands for another file now");
  }
}

}  // namespace zelvo::update
