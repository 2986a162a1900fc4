#include "core/update/update_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "core/update/library_plan.h"
#include "core/update/planned_library.h"
#include "core/update/update_digest.h"
#include "core/update/update_walk.h"

namespace zelvo::update {
namespace {

CheckResult Refused(CheckStatus status, std::string detail = {}) {
  CheckResult result;
  result.Status = status;
  result.Detail = std::move(detail);
  return result;
}

// 0 when the file can be opened for reading; the system's error number otherwise.
int OpenError(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Runs the steps over the library's names, so that an update that would fail half way, or
// leave a library that does not open, is refused before anything changes. An application
// may be cancelled at any check point and then keeps the steps done so far, so the library
// must stay usable at each of them, not only at the end. The end adds the applied-update
// record, so a date that cannot name one is refused here too.
void TryPlan(const TPAKFile& update, const TPAKFile& library, const std::string& date) {
  std::vector<PlannedEntry> entries;
  entries.reserve(static_cast<std::size_t>(library.EntryCount()));
  for (int i = 0; i < library.EntryCount(); ++i) {
    const EntryRecord record = library.Record(i);
    entries.push_back({record.Name, {}, {DataSource::Library, record.Offset, record.Length}});
  }
  LibraryPlan plan(std::move(entries), static_cast<std::size_t>(update.EntryCount()));
  PlannedLibraryCheck usable(library, update);
  WalkCallbacks callbacks;
  callbacks.CancelRequested = [&] {
    usable.Require(plan, false);
    return false;
  };
  WalkUpdate(update, plan, callbacks);
  FinishPlan(plan, date, true);
  usable.Require(plan, true);
}

std::string ContentProblem(const TPAKFile& update, const TPAKFile& library, const std::string& date,
                           UpdateSummary& summary) {
  if (!IsAcceptableDate(date)) return "the update date holds a character that a name must not hold";
  const std::int64_t libraryEntries = library.EntryCount();
  const std::optional<Lines> score = ControlLines(update, kScoreEntry, libraryEntries);
  if (!score) return "the entry \"score\" is missing";
  const std::optional<Score> counts = ParseScore(*score);
  if (!counts) return "the entry \"score\" does not hold three numbers";
  if (!update.HasEntry(kDeleteEntry)) return "the entry \"delete\" is missing";
  TryPlan(update, library, date);
  summary.Counts = *counts;
  summary.RootInfo = update.HasEntry(kRootInfoEntry);
  summary.ProgressMax = counts->TextCount + (summary.RootInfo ? 1 : 0) +
                        static_cast<int>(ListArchiveDir(update, kImagesFolder, "file").size()) +
                        static_cast<int>(ListArchiveDir(update, kBigImagesFolder, "file").size()) +
                        static_cast<int>(ControlLines(update, kDeleteEntry, libraryEntries)->size());
  return {};
}

// The file cannot be read (an error of the disk, or a writer holds it): not damaged. Any
// other fault of the archive is damage.
CheckResult ReadFailure(const ArchiveError& error) {
  if (error.GetKind() == ArchiveError::Kind::SystemCall || error.GetKind() == ArchiveError::Kind::InUse) {
    CheckResult result = Refused(CheckStatus::CannotRead, error.what());
    result.Errno = error.SystemError();
    return result;
  }
  return Refused(CheckStatus::Damaged, error.what());
}

// The memory the process may use (a limit on its address space) does not hold what the
// check of this update needs: the update cannot be read, which says nothing of its content.
CheckResult OutOfMemory() {
  CheckResult result = Refused(CheckStatus::CannotRead, "there is not enough memory to check the update");
  result.Errno = ENOMEM;
  return result;
}

CheckResult SourceRefusal(UpdateSource source) {
  CheckResult result;
  result.Source = source;
  switch (source) {
    case UpdateSource::Regular: break;
    case UpdateSource::Missing: result.Status = CheckStatus::FileNotFound; break;
    case UpdateSource::Library:
    case UpdateSource::PendingLibrary: result.Status = CheckStatus::LibraryItself; break;
    default: result.Status = CheckStatus::NotAFile; break;
  }
  return result;
}

// The checks of the file opened as an archive. Throws PlanError for a damaged update.
CheckResult CheckEntries(const TPAKFile& updateArchive, const TPAKFile& library, const UpdateOptions& options) {
  if (!updateArchive.HasEntry(kUpdateMarkEntry)) return Refused(CheckStatus::NotUpdate);
  const std::int64_t libraryEntries = library.EntryCount();
  // Sizes first: nothing below reads an entry larger than its use needs.
  CheckControlEntrySizes(updateArchive, libraryEntries);
  CheckResult result;
  ReadEntries entries = ReadUpdateEntries(updateArchive);
  result.Unverified = entries.Digest == DigestState::Missing;
  result.Seal = std::move(entries.Seal);
  if (!options.AllVersionUpdate &&
      FirstControlLine(updateArchive, kVersionEntry, libraryEntries) != std::string(kFormatVersion)) {
    return Refused(CheckStatus::WrongVersion);
  }
  result.Date = FirstControlLine(updateArchive, kDateEntry, libraryEntries).value_or("");
  // The record is found as entries are found: without regard to letter case.
  if (!options.AllUpdate && IsAcceptableDate(result.Date) &&
      library.HasEntry(std::string(kRecordsPrefix) + result.Date)) {
    result.Status = CheckStatus::AlreadyApplied;
    return result;
  }
  if (result.Date.empty()) return Refused(CheckStatus::Damaged, "the update date is missing");
  if (std::string problem = ContentProblem(updateArchive, library, result.Date, result.Summary); !problem.empty()) {
    result.Status = CheckStatus::Damaged;
    result.Detail = std::move(problem);
  }
  return result;
}

CheckResult CheckContent(const TPAKFile& updateArchive, const TPAKFile& library, const UpdateOptions& options) {
  try {
    return CheckEntries(updateArchive, library, options);
  } catch (const PlanError& error) {
    return Refused(CheckStatus::Damaged, error.what());
  }
}

CheckResult CheckOpened(TPAKFile& updateArchive, const TPAKFile& library, const std::filesystem::path& file,
                        const UpdateOptions& options) {
  updateArchive.CloseAll();
  if (file.empty()) return Refused(CheckStatus::NoFileName);
  if (CheckResult refusal = SourceRefusal(InspectUpdateSource(file, library.RealFileName())); !refusal.Passed()) {
    return refusal;
  }
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Refused(CheckStatus::FileNotFound);
  if (const int error = OpenError(file); error != 0) {
    CheckResult result = Refused(CheckStatus::CannotRead);
    result.Errno = error;
    return result;
  }
  if (info.st_size == 0) return Refused(CheckStatus::Damaged, "the file is empty");
  try {
    if (!updateArchive.OpenArchive(file, OpenMode::ReadOnly)) return Refused(CheckStatus::Damaged, "not an archive");
    return CheckContent(updateArchive, library, options);
  } catch (const ArchiveError& error) {
    return ReadFailure(error);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

}  // namespace

CheckResult CheckUpdateFile(TPAKFile& updateArchive, const TPAKFile& library, const std::filesystem::path& file,
                            const UpdateOptions& options) {
  CheckResult result = CheckOpened(updateArchive, library, file, options);
  // Only a file that passed stays open: a refused one must not stay locked.
  if (!result.Passed()) updateArchive.CloseAll();
  return result;
}

CheckResult CheckOpenUpdate(TPAKFile& updateArchive, const TPAKFile& library, const UpdateOptions& options) {
  CheckResult result;
  try {
    result = updateArchive.ChangedSinceOpened() ? Refused(CheckStatus::ChangedSinceCheck)
                                                : CheckContent(updateArchive, library, options);
  } catch (const ArchiveError& error) {
    result = ReadFailure(error);
  } catch (const std::bad_alloc&) {
    result = OutOfMemory();
  }
  if (!result.Passed()) updateArchive.CloseAll();
  return result;
}

}  // namespace zelvo::update
