#pragma once
// The user's set lists: one file per list in a folder of the user's data, each written
// atomically the moment the list changes. A file changed or removed by hand while the
// program runs is never overwritten: before each write the file is compared with what was
// last read or written, and on a difference it is read again and the change is refused.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/regular_file.h"
#include "core/setlist/set_list.h"

namespace zelvo::setlist {

// More files than this in the folder are not lists of a person's.
inline constexpr std::size_t kMaxLists = 1000;
inline constexpr std::string_view kListFileExtension = ".txt";

struct StoredList {
  std::filesystem::path File;  // empty until the list is first written
  SetList List;
  std::string OnDisk;  // the file's bytes as last read or written
  std::vector<LineProblem> Problems;
  std::size_t ProblemCount = 0;
  // A file with lines that could not be read is never rewritten: its lines would be lost.
  bool ReadOnly() const { return ProblemCount > 0; }
};

enum class StoreFailureKind {
  FolderUnreadable,  // the folder exists but cannot be listed
  TooManyLists,      // more than kMaxLists files: the rest are not read
  FileUnreadable,    // a list file cannot be read (see ReadProblem, SystemError)
  WriteFailed,       // a list file or the folder cannot be written (see SystemError)
  ChangedOutside,    // the file was changed by hand: it has been read again, the change not made
  RemovedOutside,    // the file was removed by hand: the list is gone, the change not made
  ReadOnlyList,      // the list's file has lines that could not be read: it is not rewritten
};

struct StoreFailure {
  StoreFailureKind Kind = StoreFailureKind::WriteFailed;
  std::filesystem::path File;
  int SystemError = 0;
  FileReadProblem ReadProblem = FileReadProblem::None;
  std::string ListName;  // windows-1251, when the failure concerns a list
};

class SetListStore {
 public:
  // `favouritesName` (windows-1251): the list that always exists.
  SetListStore(std::filesystem::path folder, std::string favouritesName);

  const std::filesystem::path& Folder() const { return folder_; }

  // Reads every list file of the folder, the favourites first, the others by name. A missing
  // folder holds no lists yet; it is made at the first write. Returns what could not be read.
  std::vector<StoreFailure> Load();

  const std::vector<StoredList>& Lists() const { return lists_; }
  // The list of that name, without regard to letter case.
  std::optional<std::size_t> Find(std::string_view name) const;
  bool IsFavourites(std::size_t index) const;

  // Writes `list` as list `index` (its new texts, or its new name). Nothing when written.
  std::optional<StoreFailure> Replace(std::size_t index, SetList list);
  // A new list, written at once to a file of its own.
  std::optional<StoreFailure> Add(SetList list);
  // Removes the list and its file; the favourites cannot be removed.
  std::optional<StoreFailure> Remove(std::size_t index);

 private:
  // Whether list `index` may be written: its file as it was last read or written. When it
  // was changed or removed by hand, the store follows the file and says so.
  std::optional<StoreFailure> CheckUnchanged(std::size_t index);
  std::optional<StoreFailure> Write(StoredList& stored, std::string bytes);
  std::optional<StoreFailure> MakeFile(StoredList& stored);
  void Order();
  void EnsureFavourites();

  std::filesystem::path folder_;
  std::string favouritesName_;
  std::vector<StoredList> lists_;
};

}  // namespace zelvo::setlist
