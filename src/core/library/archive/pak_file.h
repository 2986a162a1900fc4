#pragma once
// TPAKFile reads and changes archives of named entries: the library "zelvo.dat" and the
// update files. Layout: a 16-byte header ("ZELVO\0", 2 reserved bytes, directory offset,
// directory length), the entries' data back to back, then one 128-byte record per entry
// (name up to the first zero within 120 bytes, data offset, data length). All integers
// are 32-bit signed little-endian.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

class ArchiveMapping;
class ReadLeases;
namespace archive_index {
class EntryNames;
}
namespace archive_io {
class PosixFile;
}

// A file that cannot be opened, read or written, a damaged archive, or a refused
// operation. what() says it in English, naming the file (for the authoring tool and logs);
// Kind() and SystemError() let the program say it in its own words.
class ArchiveError : public std::runtime_error {
 public:
  enum class Kind {
    SystemCall,  // a call to the system failed (open, read, write, sync, resize): SystemError() is its errno
    NotAFile,    // the name is a folder, a FIFO, a device or the like
    InUse,       // another process holds the archive, so it cannot be locked as asked
    Damaged,     // the bytes break the archive format
    Compressed,  // the refused compressed "PACZ" kind; what() is the file name
    Refused,     // an operation the archive cannot take: read-only, a name too long, past 2 GB
    Journal,     // a rollback journal beside the archive that cannot be played onto it; left in place
  };

  ArchiveError(Kind kind, const std::string& message, int systemError = 0)
      : std::runtime_error(message), kind_(kind), systemError_(systemError) {}
  // The same fault described anew: `message` wraps `cause`'s description.
  ArchiveError(const ArchiveError& cause, const std::string& message)
      : std::runtime_error(message), kind_(cause.kind_), systemError_(cause.systemError_) {}

  Kind GetKind() const { return kind_; }
  int SystemError() const { return systemError_; }  // errno of a failed call; 0 when not known

 private:
  Kind kind_;
  int systemError_;
};

// Locks (flock on the archive file): every reader and the program hold a shared lock while
// the archive is open; a change is made only under an exclusive lock, taken without
// waiting. So any number of readers, or one writer, never both.
enum class OpenMode {
  // The library in the program: held open with a shared lock, so other processes may read
  // but not write; each change takes the exclusive lock only for itself (see
  // TPAKFile::ExclusiveChange) and fails as "in use" while another process has the archive open.
  ReadWrite,
  // An update file, or a tool that only reads: a shared lock.
  ReadOnly,
  // A writer process (the authoring tool): the exclusive lock is taken before anything is
  // read and held until CloseAll; refused as "in use" while any other process has it open.
  ReadWriteExclusive,
};

struct OpenedArchive;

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

  // Holds the active archive locked exclusively, so that no other process reads or changes
  // it, from LockForChange until it is destroyed; then the archive is shared again (unless
  // it was opened ReadWriteExclusive, which keeps its lock until CloseAll). AddEntry and
  // DeleteEntry take one each for themselves; a caller that makes several changes, or
  // replaces the file (writes a new archive and renames it over this one), holds one across
  // all of it: from reading what it plans on to the rename. Guards nest. Closing the archive
  // (CloseAll) while a guard lives releases the lock with the file; the guard then does nothing.
  class ExclusiveChange {
   public:
    ExclusiveChange(ExclusiveChange&& other) noexcept;
    ExclusiveChange& operator=(ExclusiveChange&&) = delete;
    ExclusiveChange(const ExclusiveChange&) = delete;
    ExclusiveChange& operator=(const ExclusiveChange&) = delete;
    ~ExclusiveChange();

   private:
    friend class TPAKFile;
    explicit ExclusiveChange(std::weak_ptr<OpenedArchive> archive);
    std::weak_ptr<OpenedArchive> archive_;
  };

  // True when the archive is open and active; false when the magic is not recognised.
  // Throws ArchiveError for a file that cannot be opened, is damaged, or is "PACZ" (the
  // message is then the file name). An empty file opened for writing becomes an empty archive.
  // Every record is checked against the file here (data between the header and the
  // directory), so no later read leaves the data area. The file stays open and locked as
  // its OpenMode says; a file that another process holds against that lock is "in use by
  // another process" (Kind::InUse). A change interrupted by a crash (its rollback journal
  // "<file>.journal" is complete and was written for this very file) is undone first.
  // The name is resolved once (symbolic links followed): the file, its journal and a new file
  // written to replace it are all taken beside the real file, whichever name was given. A
  // writable mode also removes the unfinished new archive of an interrupted update that no
  // process is writing any more (see RemovedLeftover).
  // Earlier archives of the object stay open; the new one becomes the active one.
  bool OpenArchive(const std::filesystem::path& fileName, OpenMode mode);
  void CloseAll();
  bool IsOpen() const;

  // Locks the active archive exclusively for a change, without waiting (see ExclusiveChange).
  // Throws ArchiveError: Kind::InUse when another process has the archive open (the archive
  // stays open and shared as before), Kind::Refused when it was opened ReadOnly. Should
  // another process have changed the file meanwhile, the names are read anew first.
  [[nodiscard]] ExclusiveChange LockForChange();

  int EntryCount() const;
  void ReloadNames();
  // The name of entry `index` (0 <= index < EntryCount()).
  std::string Name(int index) const;
  // Calls visit(index, name) for every entry in directory order; `name` lives during the
  // call only. The names are kept small and rebuilt as they are visited.
  void ForEachName(const std::function<void(int, std::string_view)>& visit) const;
  const std::filesystem::path& ArchiveFileName() const;
  // The file ArchiveFileName stood for when it was opened, every link resolved.
  const std::filesystem::path& RealFileName() const;
  // The open file of the active archive, for reading its bytes by offsets without opening it
  // again by name, and for telling which file it is.
  const archive_io::PosixFile& ActiveFile() const;
  // True when the active archive's file has another size, modification or status-change time
  // than when it was opened: another process wrote into it, even in place with the old
  // modification time put back (for an archive changed by this object too). A file removed or
  // renamed over since counts as changed only when its size or modification time differ.
  bool ChangedSinceOpened() const;
  // The unfinished new archive that the last OpenArchive found beside the file and removed:
  // left by an update that was interrupted. Empty when there was none.
  const std::filesystem::path& RemovedLeftover() const;
  // Changes with every opening, closing, reload and change of the entries, and is never the
  // same for two archive objects: what was derived from the names and offsets of an earlier
  // generation no longer holds.
  std::uint64_t Generation() const;
  // A read-only map of the active archive's file. It is revoked (see ArchiveMapping) before
  // an entry is removed and when the archives are closed.
  std::shared_ptr<const ArchiveMapping> MapForReading() const;
  // For a reader of the names and records on another thread: it holds a lease of these
  // around its reads. They are revoked before the names can change (a change, a reload,
  // another archive opened, closing), so a reader that gets no lease must stop.
  std::shared_ptr<const ReadLeases> GuardNameReads() const;

  // Case-insensitive (ASCII and windows-1251 letters); the first record of a name.
  bool HasEntry(std::string_view name) const;
  std::optional<int> IndexOf(std::string_view name) const;
  EntryRecord Record(int index) const;

  // The entry's bytes. By name: nullopt when absent.
  std::string ReadEntry(int index) const;
  std::optional<std::string> ReadEntry(std::string_view name) const;

  // Appends an entry named folderPrefix + the file-name part of fileName (after the last
  // backslash or colon). Takes the exclusive lock for itself (see LockForChange). Crash-safe: an interruption leaves the archive as before or after;
  // a failure (full disk, ...) is an ArchiveError and leaves it as before. Refused with an
  // ArchiveError: a name over 119 bytes or with a zero byte, a read-only archive, an archive
  // over 2 GB, and a damaged layout (data not back to back in directory order, or the
  // directory not the last thing in the file).
  void AddEntry(std::string_view fileName, std::string_view folderPrefix, std::string_view data);
  // Does nothing and returns false when the disk file does not exist. The entry is named
  // after the disk file's own name (UTF-8 on disk, windows-1251 in the archive).
  bool AddEntryFromFile(const std::filesystem::path& diskFile, std::string_view folderPrefix);

  // Removes an entry and compacts the file. Crash-safe and refused like AddEntry.
  void DeleteEntry(int index);
  bool DeleteEntry(std::string_view name);  // false when absent

  // Writes the entry's bytes to a disk file, replacing it atomically. Nothing for an empty
  // target or an index out of range / absent name (returns false then).
  bool ExtractEntry(int index, const std::filesystem::path& target) const;
  bool ExtractEntry(std::string_view name, const std::filesystem::path& target) const;

 private:
  friend std::vector<std::string> ListArchiveDir(const TPAKFile& archive, std::string_view folder,
                                                 std::string_view mode);
  friend int CountArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode);
  friend void VisitArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode,
                              const std::function<void(std::string_view)>& visit);
  // The names of the active archive, with their folders; empty when none is open.
  const archive_index::EntryNames& IndexedNames() const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sub-folder names (mode "dir") or file names (mode "file", ".zelvo" removed, the folder's
// "list" and "info" left out) directly under a folder, each once, in order of first
// appearance. The folder matches after UpperText; the archive's own file name is the root.
// Only entries named exactly "list" and "info" are left out (a track "list.zelvo" is listed).
std::vector<std::string> ListArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode);
// Calls visit(name) for each name ListArchiveDir gives, in its order, mostly without making
// them: a folder of one spelling is read straight from the archive's folder tree.
void VisitArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode,
                     const std::function<void(std::string_view)>& visit);
// The number of names ListArchiveDir gives: for a folder of files
// mostly read from the folder's own count.
int CountArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode);

// ASCII a-z and windows-1251 а-я (0xE0-0xFF) to capitals; everything else, ё included, unchanged.
std::string UpperText(std::string_view text);

}  // namespace zelvo
