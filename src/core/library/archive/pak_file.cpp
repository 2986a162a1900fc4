#include "core/library/archive/pak_file.h"

#include <atomic>
#include <functional>

#include "core/io/atomic_file.h"
#include "core/library/archive/archive_mapping.h"
#include "core/library/archive/archive_format.h"
#include "core/library/archive/entry_names.h"
#include "core/library/archive/file_io.h"
#include "core/library/archive/pending_file.h"
#include "core/library/archive/rollback_journal.h"
#include "core/text/cp1251.h"

namespace zelvo {

using archive_format::kRecordSize;
using archive_io::PosixFile;

namespace {


std::string InQuotes(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).push_back('"');
  return quoted;
}
std::string Quoted(const std::filesystem::path& file) { return InQuotes(file.string()); }
std::string QuotedName(std::string_view cp1251Name) { return InQuotes(Cp1251ToUtf8(cp1251Name)); }

ArchiveError InUse(const std::filesystem::path& file, std::string_view why = "is in use by another process") {
  return ArchiveError(ArchiveError::Kind::InUse, "The archive " + Quoted(file) + " " + std::string(why));
}

// Opens the file and takes the lock that the mode asks for, before anything is read. A
// rollback journal beside it means an interrupted change: its writer is gone (it held the
// exclusive lock), so the change is undone under an exclusive lock before the file is used.
PosixFile OpenLocked(const std::filesystem::path& fileName, OpenMode mode) {
  const bool exclusive = mode == OpenMode::ReadWriteExclusive;
  // The name may be replaced by another file between opening and locking; the lock must
  // guard the file that the name stands for.
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    PosixFile file(fileName, mode == OpenMode::ReadOnly ? PosixFile::Access::Read : PosixFile::Access::ReadWrite);
    if (!(exclusive ? file.TryLockExclusive() : file.TryLockShared())) throw InUse(fileName);
    if (!file.StillAtItsPath()) {
      if (attempt < kAttempts) continue;
      throw InUse(fileName, "is being replaced by another process");
    }
    if (archive_io::JournalNamePresent(fileName)) {
      if (!exclusive && !file.TryLockExclusive()) throw InUse(fileName);
      archive_io::RecoverFromJournal(fileName);
      if (!exclusive && !file.TryLockShared()) throw InUse(fileName);
    }
    return file;
  }
}

// Removes the unfinished new archive that an interrupted update left beside the file, under
// the archive's exclusive lock: with it held, no update is writing one. While other
// processes read the archive the lock is not to be had, and the file waits for a later
// opening.
bool RemoveLeftover(PosixFile& file, OpenMode mode) {
  if (!archive_io::FileExists(archive_io::PendingPathFor(file.Path()))) return false;
  const bool exclusive = mode == OpenMode::ReadWriteExclusive;
  if (!exclusive && !file.TryLockExclusive()) {
    if (!file.TryLockShared()) throw InUse(file.Path());
    return false;
  }
  const bool removed = archive_io::RemoveStalePendingFile(file.Path());
  if (!exclusive && !file.TryLockShared()) throw InUse(file.Path());
  return removed;
}

}  // namespace

// One archive opened since the last CloseAll. OpenArchive checks every record against the
// file once, while reading the names, so reading an entry never goes outside the data area.
struct OpenedArchive {
  PosixFile file;
  OpenMode mode = OpenMode::ReadOnly;
  bool writable = false;
  int exclusiveChanges = 0;  // live ExclusiveChange guards
  std::string header;
  std::int64_t fileSize = 0;
  archive_io::FileIdentity openedAs;
  archive_format::Directory directory;

  std::int32_t DirectoryOffset() const { return archive_format::DirectoryOffset(header); }
  std::int32_t DirectoryLength() const { return archive_format::DirectoryLength(header); }

  void LoadDirectory() {
    fileSize = file.Size();
    archive_format::CheckHeader(header, fileSize, file.Path());
    // Read and checked a piece at a time: a directory that claims far more than it holds
    // is refused at its first bad record, not after all of it has been read into memory.
    constexpr std::int64_t kRecordsPerPiece = 8192;
    const std::int64_t total = DirectoryLength() / kRecordSize * kRecordSize;
    archive_format::Directory loaded;
    loaded.names.Reserve(static_cast<std::size_t>(total / kRecordSize));
    loaded.slots.reserve(static_cast<std::size_t>(total / kRecordSize));
    std::string piece;
    for (std::int64_t done = 0; done < total; done += static_cast<std::int64_t>(piece.size())) {
      piece.resize(static_cast<std::size_t>(std::min(total - done, kRecordsPerPiece * kRecordSize)));
      file.ReadInto(DirectoryOffset() + done, piece.data(), piece.size());
      archive_format::AppendRecords(loaded, piece, DirectoryOffset(), file.Path());
    }
    archive_format::FinishDirectory(loaded, DirectoryOffset());
    directory = std::move(loaded);
  }

  // Another process may have got in while the shared lock was being turned into the
  // exclusive one (that is not atomic): undo its interrupted change, read what it changed.
  void CatchUpWithOtherWriters() {
    if (archive_io::JournalNamePresent(file.Path())) archive_io::RecoverFromJournal(file.Path());
    const std::int64_t size = file.Size();
    if (size < archive_format::kHeaderSize) {
      throw ArchiveError(ArchiveError::Kind::Damaged,
                         "The archive " + Quoted(file.Path()) + " was cut short by another process");
    }
    std::string current = file.ReadAt(0, archive_format::kHeaderSize);
    if (current == header && size == fileSize) return;
    header = std::move(current);
    LoadDirectory();
  }
};

struct TPAKFile::Impl {
  std::filesystem::path archiveFileName;
  std::filesystem::path realFileName;
  std::filesystem::path removedLeftover;
  std::vector<std::shared_ptr<OpenedArchive>> opened;
  OpenedArchive* active = nullptr;
  std::uint64_t generation = 0;

  // Numbers are never reused, not even by another archive object: a generation names one
  // state of one archive.
  void NewGeneration() {
    RevokeNameReaders();
    static std::atomic<std::uint64_t> last{0};
    generation = ++last;
  }
  mutable std::vector<std::weak_ptr<ArchiveMapping>> mappings;
  mutable std::vector<std::weak_ptr<ReadLeases>> nameReaders;

  // Before the names can change: no reader on another thread may still look at them.
  void RevokeNameReaders() {
    for (const auto& weak : nameReaders) {
      if (const auto readers = weak.lock()) readers->Revoke();
    }
    nameReaders.clear();
  }

  // Before entry data move or the file is let go: no reader of a map may still look at it.
  void RevokeMappings() {
    for (const auto& weak : mappings) {
      if (const auto mapping = weak.lock()) mapping->Revoke();
    }
    mappings.clear();
  }

  OpenedArchive& Active() const {
    if (!active) throw ArchiveError(ArchiveError::Kind::Refused, "No archive is open");
    return *active;
  }
  const archive_format::EntrySlot& Slot(int index) const {
    const auto& slots = Active().directory.slots;
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) {
      throw ArchiveError(ArchiveError::Kind::Refused,
                         "There is no entry " + std::to_string(index) + " in " + Quoted(archiveFileName));
    }
    return slots[static_cast<std::size_t>(index)];
  }

  // The exclusive lock for a change of the active archive; `action` begins the messages.
  ExclusiveChange LockForChange(const std::string& action) {
    RevokeNameReaders();  // catching up with other writers reads the names anew
    const std::shared_ptr<OpenedArchive> archive = ActiveShared();
    if (!archive->writable) {
      throw ArchiveError(ArchiveError::Kind::Refused, action + ": the archive is opened for reading only");
    }
    if (archive->exclusiveChanges == 0 && archive->mode == OpenMode::ReadWrite) {
      if (!archive->file.TryLockExclusive()) {
        // The failed attempt gave up the shared lock too: take it back.
        const bool shared = archive->file.TryLockShared();
        throw ArchiveError(ArchiveError::Kind::InUse,
                           action + ": the archive is in use by another process" +
                               (shared ? "" : ", which is changing it now"));
      }
      try {
        archive->CatchUpWithOtherWriters();
      } catch (const ArchiveError& error) {
        archive->file.TryLockShared();
        throw ArchiveError(error, action + ": " + error.what());
      }
    }
    ++archive->exclusiveChanges;
    return ExclusiveChange(archive);
  }

  std::shared_ptr<OpenedArchive> ActiveShared() const {
    for (const auto& archive : opened) {
      if (archive.get() == active) return archive;
    }
    throw ArchiveError(ArchiveError::Kind::Refused, "No archive is open");
  }

  // Adding and removing rewrite the file in place and rely on its layout; a file that
  // breaks it is refused before anything is written.
  void RequireChangeable(const std::string& action) const {
    OpenedArchive& archive = Active();
    const std::int64_t length = archive.DirectoryLength();
    if (length % kRecordSize != 0 || archive.DirectoryOffset() + length != archive.file.Size() ||
        !archive.directory.contiguous) {
      throw ArchiveError(ArchiveError::Kind::Damaged,
                         action + ": the archive is damaged (its directory is not the last thing in the file, "
                                  "or the entries' data do not lie back to back in directory order)");
    }
  }

  // Journals what `apply` overwrites or cuts off, applies and syncs the change, commits.
  // On failure the archive is restored from the journal; when even that fails, the archive
  // is closed and the next OpenArchive restores it.
  void ApplyChange(const std::string& action, const archive_io::JournalPlan& plan, const std::function<void()>& apply) {
    OpenedArchive& archive = Active();
    try {
      archive_io::WriteJournal(archive.file, plan);
    } catch (const ArchiveError& error) {
      throw ArchiveError(error, action + ": " + error.what() + ". The archive is unchanged.");
    }
    try {
      apply();
      archive.file.Sync();
      archive_io::CommitJournal(archive.file.Path());
    } catch (const ArchiveError& error) {
      RollBack(action, error);
    }
  }

  [[noreturn]] void RollBack(const std::string& action, const ArchiveError& cause) {
    try {
      archive_io::RecoverFromJournal(active->file.Path());
    } catch (const ArchiveError&) {
      Forget(active);
      throw ArchiveError(cause, action + ": " + cause.what() +
                                    ". The archive is closed and will be restored when it is opened again.");
    }
    throw ArchiveError(cause, action + ": " + cause.what() + ". The archive is unchanged.");
  }

  void Forget(const OpenedArchive* archive) {
    std::erase_if(opened, [&](const auto& item) { return item.get() == archive; });
    if (active == archive) active = nullptr;
  }
};

TPAKFile::TPAKFile() : impl_(std::make_unique<Impl>()) {}
TPAKFile::~TPAKFile() { impl_->RevokeNameReaders(); }

TPAKFile::ExclusiveChange::ExclusiveChange(std::weak_ptr<OpenedArchive> archive) : archive_(std::move(archive)) {}
TPAKFile::ExclusiveChange::ExclusiveChange(ExclusiveChange&& other) noexcept = default;

TPAKFile::ExclusiveChange::~ExclusiveChange() {
  const std::shared_ptr<OpenedArchive> archive = archive_.lock();
  if (!archive || --archive->exclusiveChanges > 0 || archive->mode != OpenMode::ReadWrite) return;
  try {
    // From exclusive back to shared: no other process can hold a lock now, so this holds.
    archive->file.TryLockShared();
  } catch (const ArchiveError&) {
  }
}

TPAKFile::ExclusiveChange TPAKFile::LockForChange() {
  return impl_->LockForChange("Cannot change " + Quoted(impl_->archiveFileName));
}

bool TPAKFile::OpenArchive(const std::filesystem::path& fileName, OpenMode mode) {
  impl_->NewGeneration();
  impl_->archiveFileName = fileName;
  impl_->realFileName = archive_io::RealPathOf(fileName);
  impl_->removedLeftover.clear();
  impl_->active = nullptr;
  auto archive = std::make_shared<OpenedArchive>();
  archive->mode = mode;
  archive->writable = mode != OpenMode::ReadOnly;
  archive->file = OpenLocked(impl_->realFileName, mode);
  if (archive->writable && RemoveLeftover(archive->file, mode)) {
    impl_->removedLeftover = archive_io::PendingPathFor(impl_->realFileName);
  }

  std::int64_t size = archive->file.Size();
  if (size == 0) {
    if (!archive->writable) {
      throw ArchiveError(ArchiveError::Kind::Refused, "Cannot write the header of the empty archive " + Quoted(fileName) +
                         ": it is opened for reading only");
    }
    archive->file.WriteAt(0, archive_format::FreshHeader());
    archive->file.Sync();
    size = archive_format::kHeaderSize;
  }
  if (size < archive_format::kHeaderSize) {
    throw ArchiveError(ArchiveError::Kind::Damaged,
                       "The file " + Quoted(fileName) + " is too short to be an archive (" + std::to_string(size) +
                       " bytes)");
  }
  // Taken before a byte is read, so that a write during the reading counts as a change.
  archive->openedAs = archive->file.Identity();
  archive->header = archive->file.ReadAt(0, archive_format::kHeaderSize);
  const std::string_view magic = archive_format::MagicOf(archive->header);
  if (magic == archive_format::kCompressedMagic) throw ArchiveError(ArchiveError::Kind::Compressed, fileName.string());
  if (magic != archive_format::kMagic) return false;
  archive->LoadDirectory();

  impl_->active = archive.get();
  impl_->opened.push_back(std::move(archive));
  return true;
}

void TPAKFile::CloseAll() {
  impl_->NewGeneration();
  impl_->RevokeMappings();
  impl_->active = nullptr;
  impl_->opened.clear();
}

bool TPAKFile::IsOpen() const { return impl_->active != nullptr; }

int TPAKFile::EntryCount() const { return IndexedNames().Size(); }

void TPAKFile::ReloadNames() {
  impl_->NewGeneration();
  impl_->Active().LoadDirectory();
}

std::uint64_t TPAKFile::Generation() const { return impl_->generation; }

std::shared_ptr<const ArchiveMapping> TPAKFile::MapForReading() const {
  const OpenedArchive& archive = impl_->Active();
  auto mapping = std::make_shared<ArchiveMapping>(archive.file.Descriptor(), archive.fileSize, archive.file.Path());
  std::erase_if(impl_->mappings, [](const auto& weak) { return weak.expired(); });
  impl_->mappings.push_back(mapping);
  return mapping;
}

std::shared_ptr<const ReadLeases> TPAKFile::GuardNameReads() const {
  auto readers = std::make_shared<ReadLeases>();
  std::erase_if(impl_->nameReaders, [](const auto& weak) { return weak.expired(); });
  impl_->nameReaders.push_back(readers);
  return readers;
}

const archive_index::EntryNames& TPAKFile::IndexedNames() const {
  static const archive_index::EntryNames noNames;
  return impl_->active ? impl_->active->directory.names : noNames;
}

std::string TPAKFile::Name(int index) const {
  impl_->Slot(index);
  return IndexedNames().Name(index);
}

void TPAKFile::ForEachName(const std::function<void(int, std::string_view)>& visit) const { IndexedNames().ForEach(visit); }

const std::filesystem::path& TPAKFile::ArchiveFileName() const { return impl_->archiveFileName; }

const std::filesystem::path& TPAKFile::RealFileName() const { return impl_->realFileName; }

const PosixFile& TPAKFile::ActiveFile() const { return impl_->Active().file; }

bool TPAKFile::ChangedSinceOpened() const {
  const OpenedArchive& archive = impl_->Active();
  const archive_io::FileIdentity now = archive.file.Identity();
  const archive_io::FileIdentity& then = archive.openedAs;
  if (!now.SameFile(then) || now.Size != then.Size || now.ModifiedNs != then.ModifiedNs) return true;
  // Removing the file, or renaming another over its name, changes its status too, but not a
  // byte of what was opened: only a file that still has a name counts as written into.
  return now.StatusChangedNs != then.StatusChangedNs && now.Links > 0;
}

const std::filesystem::path& TPAKFile::RemovedLeftover() const { return impl_->removedLeftover; }

bool TPAKFile::HasEntry(std::string_view name) const { return IndexOf(name).has_value(); }

std::optional<int> TPAKFile::IndexOf(std::string_view name) const { return IndexedNames().Find(name); }

EntryRecord TPAKFile::Record(int index) const {
  const archive_format::EntrySlot& slot = impl_->Slot(index);
  return {IndexedNames().Name(index), slot.offset, slot.length};
}

std::string TPAKFile::ReadEntry(int index) const {
  const archive_format::EntrySlot& slot = impl_->Slot(index);
  return impl_->active->file.ReadAt(slot.offset, static_cast<std::size_t>(slot.length));
}

std::optional<std::string> TPAKFile::ReadEntry(std::string_view name) const {
  const std::optional<int> index = IndexOf(name);
  if (!index) return std::nullopt;
  return ReadEntry(*index);
}

void TPAKFile::AddEntry(std::string_view fileName, std::string_view folderPrefix, std::string_view data) {
  const std::string name = std::string(folderPrefix) + std::string(archive_format::FileNamePart(fileName));
  const std::string action = "Cannot add the entry " + QuotedName(name) + " to " + Quoted(impl_->archiveFileName);
  if (name.size() > archive_format::kMaxNameLength) {
    throw ArchiveError(ArchiveError::Kind::Refused, action + ": the name is " + std::to_string(name.size()) + " bytes long, at most " +
                       std::to_string(archive_format::kMaxNameLength) + " fit");
  }
  if (name.find('\0') != std::string::npos) {
    throw ArchiveError(ArchiveError::Kind::Refused, action + ": the name holds a zero byte");
  }
  const ExclusiveChange change = impl_->LockForChange(action);
  impl_->RequireChangeable(action);
  impl_->NewGeneration();
  OpenedArchive& archive = impl_->Active();
  const std::int32_t oldOffset = archive.DirectoryOffset();
  const std::int32_t oldLength = archive.DirectoryLength();
  const std::int64_t newOffset = std::int64_t{oldOffset} + static_cast<std::int64_t>(data.size());
  const std::int64_t newSize = newOffset + oldLength + kRecordSize;
  if (newSize > INT32_MAX) throw ArchiveError(ArchiveError::Kind::Refused, action + ": the archive would grow past 2 GB");

  const std::string oldDirectory = archive.file.ReadAt(oldOffset, static_cast<std::size_t>(oldLength));
  const std::string record =
      archive_format::EncodeRecord(name, oldOffset, static_cast<std::int32_t>(data.size()));
  std::string newHeader = archive.header;
  archive_format::SetDirectory(newHeader, static_cast<std::int32_t>(newOffset),
                               static_cast<std::int32_t>(oldLength + kRecordSize));
  impl_->ApplyChange(action, {archive.header, newHeader, std::int64_t{oldOffset} + oldLength, oldOffset, oldDirectory},
                     [&] {
                       archive.file.WriteAt(oldOffset, data);
                       archive.file.WriteAt(newOffset, oldDirectory);
                       archive.file.WriteAt(newOffset + oldLength, record);
                       archive.file.WriteAt(0, newHeader);
                     });

  archive.header = newHeader;
  archive.fileSize = newSize;
  auto& directory = archive.directory;
  directory.names.Append(archive_format::RecordName(record.data()));
  directory.slots.push_back({oldOffset, static_cast<std::int32_t>(data.size())});
}

bool TPAKFile::AddEntryFromFile(const std::filesystem::path& diskFile, std::string_view folderPrefix) {
  if (!archive_io::FileExists(diskFile)) return false;
  std::string data;
  {
    const PosixFile source(diskFile, PosixFile::Access::Read);
    data = source.ReadAt(0, static_cast<std::size_t>(source.Size()));
  }
  // The disk's file names are UTF-8, entry names windows-1251.
  AddEntry(Utf8ToCp1251(diskFile.filename().string()), folderPrefix, data);
  return true;
}

void TPAKFile::DeleteEntry(int index) {
  impl_->Slot(index);
  const std::string action = "Cannot remove the entry " + QuotedName(Name(index)) +
                             " from " + Quoted(impl_->archiveFileName);
  const ExclusiveChange change = impl_->LockForChange(action);
  // Read after locking: another process may have changed the archive before.
  const archive_format::EntrySlot slot = impl_->Slot(index);
  impl_->RequireChangeable(action);
  impl_->NewGeneration();
  impl_->RevokeMappings();  // the later entries' data move down
  OpenedArchive& archive = impl_->Active();
  const std::int64_t oldSize = archive.fileSize;
  // Everything from the entry's data on: it, the later entries' data, the directory.
  const std::string saved = archive.file.ReadAt(slot.offset, static_cast<std::size_t>(oldSize - slot.offset));
  const auto directoryAt = static_cast<std::size_t>(archive.DirectoryOffset() - slot.offset);
  const std::string_view laterData = std::string_view(saved).substr(static_cast<std::size_t>(slot.length),
                                                                   directoryAt - static_cast<std::size_t>(slot.length));
  std::string records = saved.substr(directoryAt);
  records.erase(static_cast<std::size_t>(index) * kRecordSize, kRecordSize);
  for (std::size_t at = static_cast<std::size_t>(index) * kRecordSize; at < records.size(); at += kRecordSize) {
    char* offsetField = records.data() + at + archive_format::kNameFieldSize;
    archive_format::PutInt32(offsetField, archive_format::GetInt32(offsetField) - slot.length);
  }
  const std::int32_t newDirectoryOffset = archive.DirectoryOffset() - slot.length;
  const std::int64_t newSize = oldSize - slot.length - kRecordSize;
  std::string newHeader = archive.header;
  archive_format::SetDirectory(newHeader, newDirectoryOffset,
                               static_cast<std::int32_t>(archive.DirectoryLength() - kRecordSize));

  impl_->ApplyChange(action, {archive.header, newHeader, oldSize, slot.offset, saved}, [&] {
    archive.file.WriteAt(slot.offset, laterData);
    archive.file.WriteAt(newDirectoryOffset, records);
    archive.file.WriteAt(0, newHeader);
    archive.file.Truncate(newSize);
  });

  archive.header = newHeader;
  archive.fileSize = newSize;
  auto& directory = archive.directory;
  directory.names.Erase(index);
  directory.slots.erase(directory.slots.begin() + index);
  for (auto it = directory.slots.begin() + index; it != directory.slots.end(); ++it) it->offset -= slot.length;
}

bool TPAKFile::DeleteEntry(std::string_view name) {
  const std::optional<int> index = IndexOf(name);
  if (!index) return false;
  DeleteEntry(*index);
  return true;
}

bool TPAKFile::ExtractEntry(int index, const std::filesystem::path& target) const {
  if (target.empty() || index < 0 || index >= EntryCount()) return false;
  const std::string bytes = ReadEntry(index);
  try {
    WriteFileAtomically(target, bytes);
  } catch (const FileWriteError& error) {
    throw ArchiveError(ArchiveError::Kind::SystemCall, error.what(), error.SystemError());
  }
  return true;
}

bool TPAKFile::ExtractEntry(std::string_view name, const std::filesystem::path& target) const {
  const std::optional<int> index = IndexOf(name);
  return index && ExtractEntry(*index, target);
}

}  // namespace zelvo
