#pragma once
// Writes the library that a plan describes into a new file beside the library, syncs it
// and its folder, and renames it over the library: a crash, a full disk or an error at any
// point leaves either the old library or the new one, whole. The data are copied in
// bounded pieces, so memory does not grow with the library's size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/library/archive/file_io.h"
#include "core/library/archive/pak_file.h"
#include "core/update/library_plan.h"
#include "core/update/update_seal.h"

namespace zelvo::update {

// The library's folder has less free space than the new library needs. Nothing written.
class NoSpaceError : public ArchiveError {
 public:
  NoSpaceError(std::int64_t needed, std::int64_t available);
  std::int64_t Needed;
  std::int64_t Available;
};

// The update file was written into by another process after it was checked: what was
// checked is no longer what would be copied. Nothing is put in place.
class UpdateChangedError : public ArchiveError {
 public:
  explicit UpdateChangedError(const std::filesystem::path& update);
};

// The library belongs to another user or group, and this process may not give the new
// library to them (only root may): it would change hands. Nothing written.
class ForeignOwnerError : public ArchiveError {
 public:
  using ArchiveError::ArchiveError;
};

// The new library is in place, but its folder could not be synced: a power loss now could
// still bring back the old one.
class NotDurableError : public ArchiveError {
 public:
  using ArchiveError::ArchiveError;
};

// Where the planned entries' bytes are read: the library (locked exclusively) and the update
// file that was checked, each through the file it has open, never opened again by name.
struct PlanSources {
  const TPAKFile* Library = nullptr;
  const TPAKFile* Update = nullptr;  // none: no entry comes from an update
  const std::vector<std::string>* Memory = nullptr;
  // What the check read of the update: an entry copied from it that does not match is
  // refused (UpdateChangedError).
  const UpdateSeal* Seal = nullptr;
};

// The library's header (its reserved bytes are kept) and its entries, checked to lie back
// to back in directory order with the directory last, as removing an entry needs.
struct LibraryLayout {
  std::string Header;
  std::vector<PlannedEntry> Entries;
};
LibraryLayout ReadLibraryLayout(const TPAKFile& library);

// Writes the header (its directory fields set anew) and the entries into a new file beside
// the library's real file (created exclusively, removed on any failure or interruption),
// gives it the library's owner, group, access list and permissions, and renames
// it over the library. Returns the new file, still open and locked exclusively, so that
// nobody takes it before its new owner opens it. Refused before anything is written when
// the new file cannot get the library's owner and group (the process may not give files
// away); refused before the rename when the update file was written into meanwhile
// (UpdateChangedError) or the library's name stands for another file now. Throws
// NoSpaceError or ArchiveError with the library untouched, or NotDurableError.
// With `userCopy` named, the library is only read (it is shared, and this user may not write
// it): the new file is written as that copy instead, in one pass, with its folder made when
// missing; it belongs to this user, with the library's permissions and the owner's right to
// write. The free space asked for is the new file's alone.
archive_io::PosixFile WriteAndReplace(const std::string& header, const std::vector<const PlannedEntry*>& entries,
                                      const PlanSources& sources,
                                      const std::function<void(std::int64_t, std::int64_t)>& onProgress,
                                      const std::filesystem::path& userCopy = {});

// Opens `library` again, by `path`, on the new file that WriteAndReplace put there, and makes
// sure the name still stands for that file. The new file's exclusive lock is given up only
// now, for the shared one the library object takes; `newFile` is closed at the end. Throws
// ArchiveError when the library cannot be opened or its name stands for another file now
// (the object is then closed).
void OpenReplacedLibrary(TPAKFile& library, const std::filesystem::path& path, archive_io::PosixFile& newFile);

}  // namespace zelvo::update
