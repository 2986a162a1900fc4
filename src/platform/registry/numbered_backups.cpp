/*
 * Finds a file's backups by listing its folder for "<name>.bak" and "<name>.bak.N", sorts them
 * newest first, and derives from that list both the next free name and which old copies to remove.
 */
#include "platform/registry/numbered_backups.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zelvo {
namespace {

constexpr std::size_t kMaxNumberDigits = 18;  // a long holds any such number and its successor

struct Backup {
  long Number = 0;
  std::filesystem::path Path;
  bool IsRegularFile = false;
};

std::optional<long> BackupNumber(const std::string& name, const std::string& base) {
  // Plain "<name>.bak" counts as number 1, so the next copy is ".bak.2".
  if (name == base) return 1;
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') {
    return std::nullopt;
  }
  const std::string digits = name.substr(base.size() + 1);
  // Leading zeros are refused, so ".bak.0" and ".bak.02" are not backups; the digit limit bounds
  // what stol must hold.
  if (digits.size() > kMaxNumberDigits || digits.front() == '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stol(digits);
}

// The existing copies of `file`, newest first.
std::vector<Backup> ListBackups(const std::filesystem::path& file) {
  std::vector<Backup> backups;
  const std::string base = file.filename().string() + ".bak";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  // An error opening or advancing the listing ends it quietly with what was found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto number = BackupNumber(it->path().filename().string(), base);
    if (!number) continue;
    std::error_code statusError;
    // symlink_status does not follow links, so a link to a regular file counts as not regular, as
    // does a status error.
    const bool regular = std::filesystem::is_regular_file(it->symlink_status(statusError));
    backups.push_back({*number, it->path(), regular});
  }
  std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) { return a.Number > b.Number; });
  return backups;
}

}  // namespace

std::filesystem::path NextBackupName(const std::filesystem::path& file) {
  const std::vector<Backup> backups = ListBackups(file);
  std::filesystem::path next = file;
  next += ".bak";
  if (backups.empty()) return next;
  // Copies numbered 1 and 3 give "<name>.bak.4"; gaps are not refilled.
  next += "." + std::to_string(backups.front().Number + 1);
  return next;
}

void RemoveOldBackups(const std::filesystem::path& file) {
  std::size_t kept = 0;
  for (const Backup& backup : ListBackups(file)) {
    if (!backup.IsRegularFile) continue;
    // With seven regular copies numbered 1 to 7, 7 to 3 are kept and 2 and 1 removed; removal
    // errors are ignored.
    if (++kept <= kKeptBackups) continue;
    std::error_code ignored;
    std::filesystem::remove(backup.Path, ignored);
  }
}

}  // namespace zelvo
