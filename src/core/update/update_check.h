#pragma once
// The check of an update file before it is summarised or applied. Every refusal leaves the
// library as it is; the update window and zelvo-pack word the statuses for their users.
#include <filesystem>
#include <memory>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/update/update_file.h"
#include "core/update/update_seal.h"
#include "core/update/update_source.h"

namespace zelvo::update {

struct UpdateOptions {
  bool AllUpdate = false;         // accept an update that was applied already
  bool AllVersionUpdate = false;  // accept any format version
};

enum class CheckStatus {
  Passed,
  NoFileName,      // no file named
  FileNotFound,    // no such file
  NotAFile,        // a folder, a FIFO, a device...: Source says which
  LibraryItself,   // the library's own file or the new library beside it: Source says which
  ChangedSinceCheck,  // the open file was written into after it was checked
  CannotRead,      // the file exists but cannot be opened for reading (Errno says why)
  Damaged,         // not an archive, or an update that cannot be applied (Detail says why)
  NotUpdate,       // an archive without the entry "update"
  WrongVersion,    // "version" missing or its first line not "2.1"
  AlreadyApplied,  // the library holds the record of this update date
};

// What the summary of a file shows and the range the progress runs through: one step per
// line of "delete", per cover, per large cover, for "Text/info", and per track text (the
// third line of "score" standing for their number).
struct UpdateSummary {
  Score Counts;
  bool RootInfo = false;
  int ProgressMax = 0;
};

struct CheckResult {
  CheckStatus Status = CheckStatus::Passed;
  std::string Date;    // the update date (windows-1251) once read
  std::string Detail;  // for Damaged: what is wrong, in English, for logs and the tool
  int Errno = 0;       // for CannotRead
  // The update carries no digest of its entries, so whether it arrived whole is not known;
  // it is applied as before, and the log says so.
  bool Unverified = false;
  UpdateSource Source = UpdateSource::Regular;  // for NotAFile and LibraryItself
  UpdateSummary Summary;
  // The entries as this check read them; an application copies only bytes that match.
  std::shared_ptr<const UpdateSeal> Seal;
  bool Passed() const { return Status == CheckStatus::Passed; }
};

// Opens `file` in `updateArchive` (closing what it held), read-only, and checks it against
// the library's applied-update records (found as entries are found, without regard to
// letter case). A file that passes stays open there. Besides the format checks, a file is
// refused as damaged when a control entry is larger than its limit (before it is read),
// when the SHA-256 digest it carries does not match its entries, when its date could name
// anything but an entry, when "score" or "delete" is missing or "score" is not three
// numbers, and when applying it would fail half way or leave a library that does not open
// (an entry it lists but does not hold, a name that breaks the entry-name rules or does not
// fit a record, the applied-update record's name among them, "version" or "Text/info"
// taken away, at the end or at any point a cancel could stop it): the steps are run over
// the library's directory first, changing nothing.
CheckResult CheckUpdateFile(TPAKFile& updateArchive, const TPAKFile& library, const std::filesystem::path& file,
                            const UpdateOptions& options);

// The same checks of the file already open in `updateArchive`, read through it (its name is
// not looked at again); refused as ChangedSinceCheck when it was written into since it was
// opened. A refused file is closed.
CheckResult CheckOpenUpdate(TPAKFile& updateArchive, const TPAKFile& library, const UpdateOptions& options);

}  // namespace zelvo::update
