/*
 * Keeps each list in lists_ with its file and the bytes last read from or written to that file.
 * Load reads the folder's list files in path order, adds the favourites list when no file held it,
 * and sorts. Replace and Remove first call CheckUnchanged, which follows a file changed by hand
 * instead of overwriting it. Replace and Add write through Write, which makes a file with MakeFile
 * for a list that has none. Indexes taken from Find or Lists() are stale after any call that sorts
 * or erases.
 */
#include "core/setlist/set_list_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/io/atomic_file.h"
#include "core/io/new_file.h"
#include "core/text/case_fold.h"

namespace zelvo::setlist {
namespace {

// Parses first and only then moves the bytes into OnDisk, since the parse reads them through a
// view; OnDisk thus holds the file exactly as read, the value CheckUnchanged compares with.
StoredList ReadList(const std::filesystem::path& file, std::string bytes) {
  ParsedSetList parsed = ParseSetListFile(bytes);
  StoredList stored;
  stored.File = file;
  stored.List = std::move(parsed.List);
  stored.OnDisk = std::move(bytes);
  stored.Problems = std::move(parsed.Problems);
  stored.ProblemCount = parsed.ProblemCount;
  return stored;
}

StoreFailure Failure(StoreFailureKind kind, const StoredList& stored, int systemError = 0) {
  return {kind, stored.File, systemError, FileReadProblem::None, stored.List.Name};
}

}  // namespace

SetListStore::SetListStore(std::filesystem::path folder, std::string favouritesName)
    : folder_(std::move(folder)), favouritesName_(std::move(favouritesName)) {}

std::vector<StoreFailure> SetListStore::Load() {
  lists_.clear();
  std::vector<StoreFailure> failures;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder_, error);
  // A missing folder is no failure: the error ends the listing before it starts, and only the
  // favourites list results.
  if (error && error != std::errc::no_such_file_or_directory) {
    failures.push_back({StoreFailureKind::FolderUnreadable, folder_, error.value(), {}, {}});
  }
  std::vector<std::filesystem::path> files;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& file = entries->path();
    if (file.extension() != kListFileExtension || file.filename().string().starts_with('.')) continue;
    if (files.size() == kMaxLists) {
      failures.push_back({StoreFailureKind::TooManyLists, folder_, 0, {}, {}});
      break;
    }
    files.push_back(file);
  }
  // Read in the order of the names, so that a second run sees the same lists.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    RegularFileRead read = ReadRegularFile(file, kMaxFileBytes);
    // An unreadable file is left out of lists_ altogether, so no later write touches it.
    if (read.Problem != FileReadProblem::None) {
      failures.push_back({StoreFailureKind::FileUnreadable, file, read.SystemError, read.Problem, {}});
      continue;
    }
    lists_.push_back(ReadList(file, std::move(read.Bytes)));
  }
  EnsureFavourites();
  Order();
  return failures;
}

void SetListStore::EnsureFavourites() {
  // The favourites list starts with no file and no problems; MakeFile gives it a file at its first
  // Replace.
  if (!Find(favouritesName_)) lists_.push_back({{}, {favouritesName_, {}}, {}, {}, 0});
}

void SetListStore::Order() {
  // Favourites first, then by case-folded name; the stable sort keeps lists whose names fold alike
  // in their previous order, which after Load is path order.
  std::stable_sort(lists_.begin(), lists_.end(), [this](const StoredList& a, const StoredList& b) {
    const bool aFirst = SameName(a.List.Name, favouritesName_);
    const bool bFirst = SameName(b.List.Name, favouritesName_);
    if (aFirst != bFirst) return aFirst;
    return FoldCaseCp1251(a.List.Name) < FoldCaseCp1251(b.List.Name);
  });
}

std::optional<std::size_t> SetListStore::Find(std::string_view name) const {
  for (std::size_t index = 0; index < lists_.size(); ++index) {
    if (SameName(lists_[index].List.Name, name)) return index;
  }
  return std::nullopt;
}

bool SetListStore::IsFavourites(std::size_t index) const { return SameName(lists_.at(index).List.Name, favouritesName_); }

std::optional<StoreFailure> SetListStore::CheckUnchanged(std::size_t index) {
  StoredList& stored = lists_.at(index);
  if (stored.File.empty()) return std::nullopt;
  RegularFileRead read = ReadRegularFile(stored.File, kMaxFileBytes);
  // The failure is built before the erase, so it keeps the file and the name; if the favourites
  // file was removed, EnsureFavourites puts back an empty favourites list without a file.
  if (read.Problem == FileReadProblem::Missing) {
    StoreFailure failure = Failure(StoreFailureKind::RemovedOutside, stored);
    lists_.erase(lists_.begin() + static_cast<std::ptrdiff_t>(index));
    EnsureFavourites();
    Order();
    return failure;
  }
  if (read.Problem != FileReadProblem::None) {
    StoreFailure failure = Failure(StoreFailureKind::FileUnreadable, stored, read.SystemError);
    failure.ReadProblem = read.Problem;
    return failure;
  }
  // Byte for byte: a file rewritten by hand with the same content counts as unchanged.
  if (read.Bytes == stored.OnDisk) return std::nullopt;
  StoreFailure failure = Failure(StoreFailureKind::ChangedOutside, stored);
  // The list follows the new file and becomes ReadOnly if the new text has unreadable lines.
  stored = ReadList(stored.File, std::move(read.Bytes));
  Order();
  return failure;
}

std::optional<StoreFailure> SetListStore::MakeFile(StoredList& stored) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return StoreFailure{StoreFailureKind::WriteFailed, folder_, error.value(), {}, stored.List.Name};
  // A new name of its own, taken exclusively: never a file that is already there.
  for (int number = 1; number <= static_cast<int>(kMaxLists) * 2; ++number) {
    // Tries list-1.txt, list-2.txt and so on, creating each exclusively; with list-1 and list-2
    // present, the third try takes list-3.txt. EEXIST moves on to the next name; any other error
    // stops.
    const std::filesystem::path file = folder_ / ("list-" + std::to_string(number) + std::string(kListFileExtension));
    const int descriptor = CreateNewFile(file, O_WRONLY, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      stored.File = file;
      return std::nullopt;
    }
    if (errno != EEXIST) return StoreFailure{StoreFailureKind::WriteFailed, file, errno, {}, stored.List.Name};
  }
  return StoreFailure{StoreFailureKind::TooManyLists, folder_, 0, {}, stored.List.Name};
}

std::optional<StoreFailure> SetListStore::Write(StoredList& stored, std::string bytes) {
  if (stored.File.empty()) {
    if (auto failure = MakeFile(stored)) return failure;
  }
  try {
    WriteFileAtomically(stored.File, bytes);
  } catch (const FileWriteError& error) {
    return Failure(StoreFailureKind::WriteFailed, stored, error.SystemError());
  }
  // OnDisk changes only once the write succeeds, so after a failure it still holds the old bytes.
  stored.OnDisk = std::move(bytes);
  return std::nullopt;
}

std::optional<StoreFailure> SetListStore::Replace(std::size_t index, SetList list) {
  if (lists_.at(index).ReadOnly()) return Failure(StoreFailureKind::ReadOnlyList, lists_[index]);
  if (auto failure = CheckUnchanged(index)) return failure;
  // Works on a copy so that a failed write leaves the stored list, its path and OnDisk as they
  // were.
  StoredList changed = lists_[index];
  changed.List = std::move(list);
  if (auto failure = Write(changed, FormatSetListFile(changed.List))) return failure;
  lists_[index] = std::move(changed);
  Order();
  return std::nullopt;
}

std::optional<StoreFailure> SetListStore::Add(SetList list) {
  StoredList stored;
  stored.List = std::move(list);
  const std::string bytes = FormatSetListFile(stored.List);
  if (auto failure = Write(stored, bytes)) {
    // A file made for it and not written stays empty: no list of anyone's, so it goes.
    std::error_code ignored;
    // FormatSetListFile always ends with a newline, so written bytes are never empty; an empty
    // OnDisk means MakeFile's empty file was never written.
    if (!stored.File.empty() && stored.OnDisk.empty()) std::filesystem::remove(stored.File, ignored);
    return failure;
  }
  lists_.push_back(std::move(stored));
  Order();
  return std::nullopt;
}

std::optional<StoreFailure> SetListStore::Remove(std::size_t index) {
  if (IsFavourites(index)) return std::nullopt;
  if (auto failure = CheckUnchanged(index)) return failure;
  StoredList& stored = lists_[index];
  // ENOENT is tolerated: the file may vanish between the check and the unlink.
  if (!stored.File.empty() && ::unlink(stored.File.c_str()) != 0 && errno != ENOENT) {
    return Failure(StoreFailureKind::WriteFailed, stored, errno);
  }
  lists_.erase(lists_.begin() + static_cast<std::ptrdiff_t>(index));
  return std::nullopt;
}

}  // namespace zelvo::setlist
