#include "core/library/archive/rollback_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"

namespace zelvo::archive_io {
namespace {

constexpr std::string_view kMagic = "ZELVOJN2";
constexpr std::int64_t kHeaderFields = 8 + 16 + 16 + 8 + 8 + 8;
constexpr std::int64_t kJournalHeaderSize = kHeaderFields + 8;  // with its checksum
constexpr std::int64_t kChecksumSize = 8;
// How many bytes below the change offset identify the file.
constexpr std::int64_t kIdentityBytes = 4096;
// Journals are read and replayed in pieces of this size, whatever their length.
constexpr std::size_t kPieceSize = 1 << 20;

class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string EncodeUint64(std::uint64_t value) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

std::uint64_t DecodeUint64(std::string_view bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

// The untouched bytes just below the change offset (none below the header).
std::int64_t IdentityStart(std::int64_t changeOffset) {
  return std::max(archive_format::kHeaderSize, changeOffset - kIdentityBytes);
}

std::uint64_t IdentityChecksum(const PosixFile& archive, std::int64_t changeOffset) {
  const std::int64_t start = IdentityStart(changeOffset);
  Fnv1a checksum;
  checksum.Add(archive.ReadAt(start, static_cast<std::size_t>(changeOffset - start)));
  return checksum.Value();
}

// The size of the archive that a header describes: it ends with its directory.
std::int64_t SizeOf(std::string_view header) {
  return std::int64_t{archive_format::DirectoryOffset(header)} + archive_format::DirectoryLength(header);
}

struct JournalHeader {
  std::string oldHeader;
  std::string newHeader;
  std::int64_t originalSize = 0;
  std::int64_t changeOffset = 0;
  std::uint64_t identity = 0;

  std::int64_t JournalSize() const { return kJournalHeaderSize + (originalSize - changeOffset) + kChecksumSize; }
};

class JournalRefusal {
 public:
  JournalRefusal(const std::filesystem::path& archive) : archive_(archive) {}
  [[noreturn]] void operator()(const std::string& why) const {
    throw ArchiveError(ArchiveError::Kind::Journal,
                       "The rollback journal \"" + JournalPathFor(archive_).string() + "\" " + why +
                           ", so it cannot undo an interrupted change of the archive \"" + archive_.string() +
                           "\". Both are left as they are; if the archive is the one you want, move the journal away.");
  }

 private:
  std::filesystem::path archive_;
};

// The changes journaled: an entry added (its data where the directory was, the directory
// after it, one record longer) or removed (everything after its data moved down over it,
// the directory one record shorter).
bool OneEntryAddedOrRemoved(const JournalHeader& header) {
  const std::int64_t oldOffset = archive_format::DirectoryOffset(header.oldHeader);
  const std::int64_t oldLength = archive_format::DirectoryLength(header.oldHeader);
  const std::int64_t newOffset = archive_format::DirectoryOffset(header.newHeader);
  const std::int64_t newLength = archive_format::DirectoryLength(header.newHeader);
  const bool added = newLength == oldLength + archive_format::kRecordSize && header.changeOffset == oldOffset &&
                     newOffset >= oldOffset;
  const bool removed = newLength == oldLength - archive_format::kRecordSize && newOffset <= oldOffset &&
                       header.changeOffset <= newOffset;
  return added || removed;
}

// A header whose fields describe one change of one archive; anything else is refused.
JournalHeader ParseHeader(std::string_view bytes, const JournalRefusal& refuse) {
  Fnv1a checksum;
  checksum.Add(bytes.substr(0, kHeaderFields));
  if (bytes.substr(0, kMagic.size()) != kMagic || DecodeUint64(bytes.substr(kHeaderFields)) != checksum.Value()) {
    refuse("is not a journal of this program, or its beginning is damaged");
  }
  JournalHeader header;
  header.oldHeader = bytes.substr(8, 16);
  header.newHeader = bytes.substr(24, 16);
  const std::uint64_t size = DecodeUint64(bytes.substr(40));
  const std::uint64_t offset = DecodeUint64(bytes.substr(48));
  header.identity = DecodeUint64(bytes.substr(56));
  // Archives stay below 2 GB; their headers must describe files of the recorded size.
  const bool fits = size <= INT32_MAX && offset >= static_cast<std::uint64_t>(archive_format::kHeaderSize) &&
                    offset <= size;
  header.originalSize = static_cast<std::int64_t>(size);
  header.changeOffset = static_cast<std::int64_t>(offset);
  const auto describesArchive = [](std::string_view archiveHeader) {
    return archive_format::MagicOf(archiveHeader) == archive_format::kMagic &&
           archive_format::DirectoryOffset(archiveHeader) >= archive_format::kHeaderSize &&
           archive_format::DirectoryLength(archiveHeader) >= 0;
  };
  if (!fits || !describesArchive(header.oldHeader) || !describesArchive(header.newHeader) ||
      SizeOf(header.oldHeader) != header.originalSize || SizeOf(header.newHeader) > INT32_MAX ||
      !OneEntryAddedOrRemoved(header)) {
    refuse("describes no change that an archive can have had (its sizes or offsets do not fit together)");
  }
  return header;
}

// Streams `count` bytes of the journal from `offset` through `use`, a piece at a time.
template <typename Use>
void ForEachPiece(const PosixFile& journal, std::int64_t offset, std::int64_t count, Use use) {
  std::string piece;
  for (std::int64_t done = 0; done < count;) {
    piece.resize(static_cast<std::size_t>(std::min<std::int64_t>(count - done, kPieceSize)));
    journal.ReadInto(offset + done, piece.data(), piece.size());
    use(done, std::string_view(piece));
    done += static_cast<std::int64_t>(piece.size());
  }
}

// Whether the archive is the file the journal was written for, as the change left it.
bool WrittenFor(const PosixFile& archive, const JournalHeader& journal) {
  const std::int64_t size = archive.Size();
  const std::int64_t newSize = SizeOf(journal.newHeader);
  if (size < std::min(journal.originalSize, newSize) || size > std::max(journal.originalSize, newSize)) return false;
  if (size < journal.changeOffset) return false;
  // The header may hold the old or the new value of each field, had the change been cut off within it.
  const std::string header = archive.ReadAt(0, archive_format::kHeaderSize);
  if (header.compare(0, 8, journal.oldHeader, 0, 8) != 0) return false;
  for (const std::size_t field : {std::size_t{8}, std::size_t{12}}) {
    if (header.compare(field, 4, journal.oldHeader, field, 4) != 0 &&
        header.compare(field, 4, journal.newHeader, field, 4) != 0) {
      return false;
    }
  }
  return IdentityChecksum(archive, journal.changeOffset) == journal.identity;
}

// Opens the journal when it may be trusted: only its archive's writers can have made it. A
// link, a FIFO or the like, a file of another user's, or one that others may write could hold
// anybody's bytes, fitted to the archive (its header and checksums are easily computed).
// Root's journals are trusted: root may write the archive anyway.
PosixFile OpenTrustedJournal(const std::filesystem::path& archive, const std::filesystem::path& journalPath,
                             const JournalRefusal& refuse) {
  struct stat named {};
  if (::lstat(journalPath.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) refuse("is a symbolic link");
  std::optional<PosixFile> journal;
  try {
    journal.emplace(journalPath, PosixFile::Access::ReadNoLink);
  } catch (const ArchiveError& error) {
    if (error.GetKind() == ArchiveError::Kind::NotAFile) refuse("is not a regular file");
    if (error.SystemError() == ELOOP) refuse("is a symbolic link");
    throw;
  }
  struct stat owner {};
  struct stat info {};
  if (::stat(archive.c_str(), &owner) != 0 || ::fstat(journal->Descriptor(), &info) != 0) {
    const int error = errno;
    throw ArchiveError(ArchiveError::Kind::SystemCall,
                       "Cannot examine \"" + journalPath.string() + "\": " + std::strerror(error), error);
  }
  // This user's own journal (one that has just failed, or of an earlier run) is trusted too.
  if (info.st_uid != owner.st_uid && info.st_uid != 0 && info.st_uid != ::geteuid()) {
    refuse("belongs to user " + std::to_string(info.st_uid) + ", not to the archive's owner (user " +
           std::to_string(owner.st_uid) + ")");
  }
  // With an access list the group bits are its mask: no named user or group can write either.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) refuse("may be written by other users than its owner");
  return std::move(*journal);
}

void RemoveJournal(const std::filesystem::path& journalPath) {
  RemoveFile(journalPath);
  SyncFolderOf(journalPath);
}

}  // namespace

std::filesystem::path JournalPathFor(const std::filesystem::path& archive) {
  return std::filesystem::path(archive.string() + ".journal");
}

bool JournalNamePresent(const std::filesystem::path& archive) {
  struct stat info {};
  return ::lstat(JournalPathFor(archive).c_str(), &info) == 0;
}

void WriteJournal(const PosixFile& archive, const JournalPlan& plan) {
  const std::filesystem::path journalPath = JournalPathFor(archive.Path());
  std::string header = std::string(kMagic) + std::string(plan.oldHeader) + std::string(plan.newHeader) +
                       EncodeUint64(static_cast<std::uint64_t>(plan.originalSize)) +
                       EncodeUint64(static_cast<std::uint64_t>(plan.changeOffset)) +
                       EncodeUint64(IdentityChecksum(archive, plan.changeOffset));
  Fnv1a headerChecksum;
  headerChecksum.Add(header);
  header += EncodeUint64(headerChecksum.Value());
  Fnv1a savedChecksum;
  savedChecksum.Add(plan.savedBytes);
  // Whatever holds the name already (a journal the owner has not dealt with, a link another
  // user planted) refuses the change: nothing is written through it, and it is left alone.
  PosixFile journal(journalPath, PosixFile::Access::CreateNew);
  try {
    journal.WriteAt(0, header);
    journal.WriteAt(kJournalHeaderSize, plan.savedBytes);
    journal.WriteAt(kJournalHeaderSize + static_cast<std::int64_t>(plan.savedBytes.size()),
                    EncodeUint64(savedChecksum.Value()));
    journal.Sync();
    journal.Close();
    SyncFolderOf(journalPath);
  } catch (const ArchiveError&) {
    // Unfinished, so harmless, but a stale journal must not be mistaken for a fresh one.
    try {
      RemoveFile(journalPath);
    } catch (const ArchiveError&) {
    }
    throw;
  }
}

void CommitJournal(const std::filesystem::path& archive) {
  const std::filesystem::path journalPath = JournalPathFor(archive);
  RemoveFile(journalPath);
  // The change is committed once the name is gone. Should the removal itself not reach the
  // disk, a crash brings back the state before the change, which is still whole.
  try {
    SyncFolderOf(journalPath);
  } catch (const ArchiveError&) {
  }
}

Recovery RecoverFromJournal(const std::filesystem::path& archive) {
  const std::filesystem::path journalPath = JournalPathFor(archive);
  if (!JournalNamePresent(archive)) return Recovery::NoJournal;
  const JournalRefusal refuse(archive);
  const PosixFile journal = OpenTrustedJournal(archive, journalPath, refuse);
  const std::int64_t journalSize = journal.Size();
  // The writer stopped before the journal was whole, so before it touched the archive.
  if (journalSize < kJournalHeaderSize) {
    RemoveJournal(journalPath);
    return Recovery::Discarded;
  }
  const JournalHeader header = ParseHeader(journal.ReadAt(0, kJournalHeaderSize), refuse);
  if (journalSize < header.JournalSize()) {
    RemoveJournal(journalPath);
    return Recovery::Discarded;
  }
  if (journalSize > header.JournalSize()) refuse("is longer than the change it describes");
  const std::int64_t savedSize = header.originalSize - header.changeOffset;
  Fnv1a checksum;
  ForEachPiece(journal, kJournalHeaderSize, savedSize, [&](std::int64_t, std::string_view piece) { checksum.Add(piece); });
  if (DecodeUint64(journal.ReadAt(kJournalHeaderSize + savedSize, kChecksumSize)) != checksum.Value()) {
    refuse("is damaged (its saved bytes do not match their checksum)");
  }

  PosixFile target(archive, PosixFile::Access::ReadWrite);
  if (!WrittenFor(target, header)) refuse("was written for another file than the one there now");
  target.WriteAt(0, header.oldHeader);
  ForEachPiece(journal, kJournalHeaderSize, savedSize, [&](std::int64_t done, std::string_view piece) {
    target.WriteAt(header.changeOffset + done, piece);
  });
  target.Truncate(header.originalSize);
  target.Sync();
  RemoveJournal(journalPath);
  return Recovery::Restored;
}

}  // namespace zelvo::archive_io
