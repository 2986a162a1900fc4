#include "core/update/library_plan.h"

#include <algorithm>

#include "core/library/archive/archive_format.h"
#include "core/library/archive/name_rules.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"

namespace zelvo::update {

LibraryPlan::LibraryPlan(std::vector<PlannedEntry> libraryEntries)
    : entries_(std::move(libraryEntries)), libraryEntryCount_(entries_.size()), present_(entries_.size(), true) {
  byName_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) byName_[FoldCaseCp1251(entries_[i].Name)].push_back(i);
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
  present_[found->second.front()] = false;
  found->second.erase(found->second.begin());
  return true;
}

void LibraryPlan::Add(std::string_view fileName, std::string_view folderPrefix, const DataRef& data) {
  std::string name(folderPrefix);
  name += fileName;
  if (const std::optional<std::string> problem = EntryNameProblem(name)) {
    throw PlanError("the entry name \"" + Cp1251ToUtf8(name) + "\" is refused: " + *problem);
  }
  if (name.size() > archive_format::kMaxNameLength) {
    throw PlanError("the entry name \"" + Cp1251ToUtf8(name) + "\" does not fit an archive record (at most " +
                    std::to_string(archive_format::kMaxNameLength) + " bytes)");
  }
  byName_[FoldCaseCp1251(name)].push_back(entries_.size());
  entries_.push_back({std::move(name), {}, data});
  present_.push_back(true);
}

DataRef LibraryPlan::KeepInMemory(std::string bytes) {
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
