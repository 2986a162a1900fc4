#pragma once
// TPAKFile reads and changes archives of named entries: the library "zelvo.dat" and the
// update files. Layout: a 16-byte header ("ZELVO\0", 2 reserved bytes, directory offset,
// directory length), the entries' data back to back, then one 128-byte record per entry
// (name up to the first zero within 120 bytes, data offset, data length). All integers
// are 32-bit signed little-endian.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// A file that cannot be opened, read or written, a damaged archive, or a refused
// operation. The message says what and which file.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class OpenMode {
  ReadWrite,  // the library: other processes may read but not write
  ReadOnly,   // an update file: same sharing
};

struct EntryRecord {
  std::string Name;
  std::int32_t Offset = 0;
  std::int32_t Length = 0;
};

class TPAKFile {
 public:
  TPAKFile();
  ~TPAKFile();
  TPAKFile(const TPAKFile&) = delete;
  TPAKFile& operator=(const TPAKFile&) = delete;

  // True when the archive is open and active; false when the magic is not recognised.
  // Throws ArchiveError for a file that cannot be opened, is damaged, or is "PACZ".
  bool OpenArchive(const std::filesystem::path& fileName, OpenMode mode);
  void CloseAll();
  bool IsOpen() const;

  int EntryCount() const;
  void ReloadNames();
  // Entry names in directory order; the position is the entry's index.
  const std::vector<std::string>& Names() const;
  const std::filesystem::path& ArchiveFileName() const;

  // Case-insensitive (ASCII and windows-1251 letters); the first record of a name.
  bool HasEntry(std::string_view name) const;
  std::optional<int> IndexOf(std::string_view name) const;
  EntryRecord Record(int index) const;

  // The entry's bytes. By name: nullopt when absent.
  std::string ReadEntry(int index) const;
  std::optional<std::string> ReadEntry(std::string_view name) const;

  // Appends an entry named folderPrefix + the file-name part of fileName (after the last
  // backslash or colon). Crash-safe: an interruption leaves the archive as before or after.
  void AddEntry(std::string_view fileName, std::string_view folderPrefix, std::string_view data);
  // Does nothing and returns false when the disk file does not exist.
  bool AddEntryFromFile(const std::filesystem::path& diskFile, std::string_view folderPrefix);

  // Removes an entry and compacts the file. Crash-safe like AddEntry.
  void DeleteEntry(int index);
  bool DeleteEntry(std::string_view name);  // false when absent

  // Writes the entry's bytes to a disk file, replacing it atomically. Nothing for an empty
  // target or an index out of range / absent name (returns false then).
  bool ExtractEntry(int index, const std::filesystem::path& target) const;
  bool ExtractEntry(std::string_view name, const std::filesystem::path& target) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sub-folder names (mode "dir") or file names (mode "file", ".zelvo" removed, the folder's
// "list" and "info" left out) directly under a folder, in order of first appearance.
std::vector<std::string> ListArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode);

// ASCII a-z and windows-1251 а-я (0xE0-0xFF) to capitals; everything else, ё included, unchanged.
std::string UpperText(std::string_view text);

}  // namespace zelvo
