#pragma once
// Rollback journal for changes made in place. Before an archive is overwritten, the bytes
// about to be overwritten and the archive's size are written to "<archive>.journal" and
// synced; the change is committed by removing the journal. A complete journal found later
// means the change may have been interrupted: replaying it restores the archive exactly as
// it was. An incomplete or damaged journal was never finished, so the archive had not been
// touched yet, and it is simply removed. So is a journal of a file that has since been
// replaced by another one (a reinstalled library, say): it must not be played onto that.
//
// Journal layout (integers little-endian): "ZELVOJNL", the archive's device and inode
// numbers (8 bytes each), its original size (8 bytes), the number of regions (4 bytes), for
// each region its offset and length (8 bytes each) and its bytes, then a 64-bit FNV-1a
// checksum of everything before it.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zelvo::archive_io {

struct SavedRegion {
  std::int64_t offset = 0;
  std::string_view bytes;  // the archive's bytes at `offset` before the change
};

std::filesystem::path JournalPathFor(const std::filesystem::path& archive);

// Writes the journal and makes it durable (file and folder synced). Throws ArchiveError; a
// partly written journal is removed again when possible.
void WriteJournal(const std::filesystem::path& archive, std::int64_t originalSize,
                  const std::vector<SavedRegion>& regions);

// Removes the journal after the change is complete and synced: the commit point.
void CommitJournal(const std::filesystem::path& archive);

enum class Recovery { NoJournal, Discarded, Restored };

// Replays a complete journal onto the archive it was written for (restores the regions, cuts the archive to its
// original size, syncs) and removes it; removes an incomplete one or one of another file. Throws ArchiveError when
// the archive cannot be restored; the journal then stays for the next attempt.
Recovery RecoverFromJournal(const std::filesystem::path& archive);

}  // namespace zelvo::archive_io
