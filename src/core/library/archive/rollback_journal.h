#pragma once
// Rollback journal for changes made in place. Before an archive is overwritten, everything
// that the change overwrites or cuts off is written to "<archive>.journal" and synced; the
// change is committed by removing the journal. A journal found later means the change may
// have been interrupted: replaying it restores the archive exactly as it was.
//
// A change writes the header and the bytes from one offset on (the change offset); the
// journal keeps the header and every byte from that offset to the old end of the file.
// It is replayed only onto the very file it was written for: the file's size must lie
// between its sizes before and after the change, each field of its header must be that of
// the header before or after, and the bytes just below the change offset, which the change
// never touches, must match their checksum. A journal is outside input too: it is read in
// bounded pieces and every number in it is checked before anything is written.
//
// Layout (integers little-endian, checksums 64-bit FNV-1a): "ZELVOJN2", the header before
// and after the change (16 bytes each), the size before the change (8), the change offset
// (8), the checksum of the archive's bytes just below it (8), the checksum of all of this
// (8); then the saved bytes (size before - change offset), then their checksum (8).
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace zelvo::archive_io {

class PosixFile;

struct JournalPlan {
  std::string_view oldHeader;  // the archive's 16 header bytes before the change
  std::string_view newHeader;  // and after it
  std::int64_t originalSize = 0;
  std::int64_t changeOffset = 0;  // no byte below it but the header is changed
  std::string_view savedBytes;    // the archive's bytes from changeOffset to originalSize
};

std::filesystem::path JournalPathFor(const std::filesystem::path& archive);

// Whether anything at all stands under the journal's name: a file, or a link even when it
// leads nowhere.
bool JournalNamePresent(const std::filesystem::path& archive);

// Writes the journal for a change of `archive` (open, locked exclusively) and makes it
// durable (file and folder synced). Throws ArchiveError; a partly written journal is removed
// again when possible. The journal is created anew (0600): anything under its name refuses the change.
void WriteJournal(const PosixFile& archive, const JournalPlan& plan);

// Removes the journal after the change is complete and synced: the commit point.
void CommitJournal(const std::filesystem::path& archive);

enum class Recovery { NoJournal, Discarded, Restored };

// Replays the journal beside the archive (restores the saved bytes and the header, cuts the
// archive to its size before the change, syncs) and removes it. A journal shorter than it
// says it is was never finished, so the archive had not been touched: it is removed. Throws
// ArchiveError of Kind::Journal, leaving journal and archive untouched, for a journal that
// is damaged or was written for another file, and for one that may not be trusted: a
// symbolic link (even one leading nowhere), not a regular file, a file of another user than
// the archive's owner, root or this user, or one that others may write. Other ArchiveErrors
// when the archive cannot be restored (the journal then stays for the next attempt).
Recovery RecoverFromJournal(const std::filesystem::path& archive);

}  // namespace zelvo::archive_io
