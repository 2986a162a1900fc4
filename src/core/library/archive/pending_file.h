#pragma once
// The new archive that a replacement of the whole file (an update) writes beside the archive
// before renaming it over it, and the removal of one that an interrupted replacement left.
#include <filesystem>

namespace zelvo::archive_io {

// "<archive>.update-pending", beside the archive's real file.
std::filesystem::path PendingPathFor(const std::filesystem::path& archive);

// Removes the pending file beside `archive` when it is a regular file that no process holds
// locked: its writer keeps an exclusive lock on it until the rename, and the caller holds the
// archive's exclusive lock, which every writer of a replacement takes first. True when one
// was removed; one that cannot be removed is left for the next attempt.
bool RemoveStalePendingFile(const std::filesystem::path& archive);

}  // namespace zelvo::archive_io
