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

namespace zelvo::update {

// The library's folder has less free space than the new library needs. Nothing written.
class NoSpaceError : public ArchiveError {
 public:
  NoSpaceError(std::int64_t needed, std::int64_t available);
  std::int64_t Needed;
  std::int64_t Available;
};

// The new library is in place, but its folder could not be synced: a power loss now could
// still bring back the old one.
class NotDurableError : public ArchiveError {
 public:
  using ArchiveError::ArchiveError;
};

struct PlanSources {
  std::filesystem::path Library;
  std::filesystem::path Update;
  const std::vector<std::string>* Memory = nullptr;
};

// The library's header (its reserved bytes are kept) and its entries, checked to lie back
// to back in directory order with the directory last, as removing an entry needs.
struct LibraryLayout {
  std::string Header;
  std::vector<PlannedEntry> Entries;
};
LibraryLayout ReadLibraryLayout(const std::filesystem::path& library);

// The file beside the library that the new library is written to before the rename.
std::filesystem::path PendingFileFor(const std::filesystem::path& library);

// Writes the header (its directory fields set anew) and the entries, and puts the new library in place of sources.Library. Returns the new file, still
// open and locked exclusively, so that nobody takes it before its new owner opens it.
// Throws NoSpaceError or ArchiveError with the library untouched, or NotDurableError.
archive_io::PosixFile WriteAndReplace(const std::string& header, const std::vector<const PlannedEntry*>& entries,
                                      const PlanSources& sources,
                                      const std::function<void(std::int64_t, std::int64_t)>& onProgress);

}  // namespace zelvo::update
