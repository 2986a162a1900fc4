/*
 * Holds the plan as a vector that only grows: a removal clears a flag in present_ instead of
 * erasing, so the positions stored in byName_ stay valid. Each case-folded name lists its present
 * positions in ascending order, so the front is the first in directory order. folders_ counts the
 * present entries below each folder and keeps the first spelling seen, which Add reuses.
 */
#include "core/update/library_plan.h"

#include <algorithm>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/name_rules.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"

namespace zelvo::update {

LibraryPlan::LibraryPlan(std::vector<PlannedEntry> libraryEntries, std::size_t expectedAdditions)
    : entries_(std::move(libraryEntries)), libraryEntryCount_(entries_.size()), present_(entries_.size(), true) {
  // Makes room for the library's entries plus the expected additions, so appending up to that
  // count does not reallocate.
  entries_.reserve(entries_.size() + expectedAdditions);
  present_.reserve(entries_.size() + expectedAdditions);
  byName_.reserve(entries_.size() + expectedAdditions);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    byName_[FoldCaseCp1251(entries_[i].Name)].push_back(i);
    CountFolders(entries_[i].Name);
  }
}

void LibraryPlan::CountFolders(const std::string& name) {
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    const std::string_view prefix = std::string_view(name).substr(0, slash + 1);
    FolderSpelling& folder = folders_[FoldCaseCp1251(prefix)];
    // The first entry below a folder fixes its spelling. For "Text/Abba/x", both "Text/" and
    // "Text/Abba/" are counted.
    if (folder.entries++ == 0) folder.prefix = prefix;
  }
}

void LibraryPlan::UncountFolders(const std::string& name) {
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    const auto folder = folders_.find(FoldCaseCp1251(std::string_view(name).substr(0, slash + 1)));
    // At zero the folder is dropped, so a later Add may set a new spelling for it.
    if (folder != folders_.end() && --folder->second.entries == 0) folders_.erase(folder);
  }
}

std::string LibraryPlan::InPlanSpelling(std::string name) const {
  // The last folder that the plan holds carries the spelling of all before it; letter case
  // changes no byte count in windows-1251, so the name keeps its length.
  for (std::size_t slash = name.rfind('/'); slash != std::string::npos && slash > 0; slash = name.rfind('/', slash - 1)) {
    const auto folder = folders_.find(FoldCaseCp1251(std::string_view(name).substr(0, slash + 1)));
    if (folder == folders_.end()) continue;
    // With "Text/Abba/" held, "TEXT/ABBA/Gold/x" misses at "TEXT/ABBA/Gold/" and is rewritten at
    // "TEXT/ABBA/" to "Text/Abba/Gold/x". A slash at position 0 ends the search.
    name.replace(0, slash + 1, folder->second.prefix);
    break;
  }
  return name;
}

bool LibraryPlan::Has(std::string_view name) const { return Find(name) != nullptr; }

const DataRef* LibraryPlan::Find(std::string_view name) const {
  const auto found = byName_.find(FoldCaseCp1251(name));
  if (found == byName_.end() || found->second.empty()) return nullptr;
  return &entries_[found->second.front()].Data;
}

bool LibraryPlan::Delete(std::string_view name) {
  const auto found = byName_.find(FoldCaseCp1251(name));
  if (found == byName_.end() || found->second.empty()) return false;
  // The entry stays in entries_ with its flag cleared. The front of the list is the lowest
  // position, which is the first entry in directory order.
  present_[found->second.front()] = false;
  UncountFolders(entries_[found->second.front()].Name);
  found->second.erase(found->second.begin());
  return true;
}

void LibraryPlan::Add(std::string_view fileName, std::string_view folderPrefix, const DataRef& data) {
  std::string name(folderPrefix);
  name += fileName;
  name = InPlanSpelling(std::move(name));
  // The checks run on the respelled name, the one that will be written; a throw leaves the plan
  // unchanged.
  if (const std::optional<std::string> problem = EntryNameProblem(name)) {
    throw PlanError("the entry name \"" + Cp1251ToUtf8(name) + "\" is refused: " + *problem);
  }
  if (name.size() > archive_format::kMaxNameLength) {
    throw PlanError("the entry name \"" + Cp1251ToUtf8(name) + "\" does not fit an archive record (at most " +
                    std::to_string(archive_format::kMaxNameLength) + " bytes)");
  }
  // entries_.size() before the push is the new entry's position and is larger than any stored one,
  // so the list stays ascending.
  byName_[FoldCaseCp1251(name)].push_back(entries_.size());
  CountFolders(name);
  entries_.push_back({std::move(name), {}, data});
  present_.push_back(true);
}

DataRef LibraryPlan::KeepInMemory(std::string bytes) {
  // Offset is the index of the piece in memory_, not a byte offset; WriteResult looks the bytes up
  // there.
  const DataRef ref{DataSource::Memory, static_cast<std::int64_t>(memory_.size()),
                    static_cast<std::int32_t>(bytes.size())};
  memory_.push_back(std::move(bytes));
  return ref;
}

std::vector<const PlannedEntry*> LibraryPlan::Result() const {
  std::vector<const PlannedEntry*> result;
  result.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (present_[i]) result.push_back(&entries_[i]);
  }
  return result;
}

std::vector<std::string> LibraryPlan::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (present_[i]) names.push_back(entries_[i].Name);
  }
  return names;
}

}  // namespace zelvo::update
