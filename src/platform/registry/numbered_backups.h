#pragma once
// Copies of damaged files kept beside them: "<name>.bak", then "<name>.bak.2",
// "<name>.bak.3", ..., the newest with the highest number. A later damaged file never
// overwrites an earlier copy, and only the newest few are kept.
#include <cstddef>
#include <filesystem>

namespace zelvo {

inline constexpr std::size_t kKeptBackups = 5;

// The name for the next copy of `file`: one past the highest number in use, counting
// whatever stands under a backup name (a folder too), so nothing is ever replaced.
std::filesystem::path NextBackupName(const std::filesystem::path& file);

// Removes the oldest copies that are regular files until `kKeptBackups` are left; anything
// else under a backup name (a folder, a link) is the user's and is left alone.
void RemoveOldBackups(const std::filesystem::path& file);

}  // namespace zelvo
