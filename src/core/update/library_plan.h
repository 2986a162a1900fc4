#pragma once
// The library's directory as an application of an update changes it, without touching a
// byte of the library: an ordered list of entries, each a name and where its data lie (in
// the library, in the update file, or in memory). Removing and adding follow the archive's
// own rules, so the list ends exactly as the directory would after the same sequence of
// TPAKFile::DeleteEntry and AddEntry calls: a lookup finds the first entry of a name
// without regard to case, a removal takes that entry out, an addition appends.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvo::update {

// An update that cannot be applied: an entry it names is missing, a name it would create
// breaks the entry-name rules or does not fit an archive record, a control entry is too
// large, or the library it would leave would not open. Found before anything is written.
class PlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DataSource { Library, Update, Memory };

// Where an entry's bytes lie: an offset in the library or the update file, or the index of
// a piece kept in memory by the plan.
struct DataRef {
  DataSource Source = DataSource::Library;
  std::int64_t Offset = 0;
  std::int32_t Length = 0;
};

struct PlannedEntry {
  std::string Name;
  // The library's 128-byte directory record, for entries kept from the library: its bytes
  // after the name's zero are kept as they are. Empty for added entries.
  std::string LibraryRecord;
  DataRef Data;
};

class LibraryPlan {
 public:
  // `expectedAdditions`: room made at once for entries an update may add (its entry count),
  // so that adding never moves the whole plan.
  explicit LibraryPlan(std::vector<PlannedEntry> libraryEntries, std::size_t expectedAdditions = 0);

  bool Has(std::string_view name) const;
  // The data of the first entry of that name; nullptr when there is none.
  const DataRef* Find(std::string_view name) const;
  // Removes the first entry of that name; false when there is none.
  bool Delete(std::string_view name);
  // Appends an entry named folderPrefix + fileName. A folder of the prefix that the plan
  // holds in another letter case is spelled as the plan has it: lookups take both spellings
  // for one folder, but the catalogue lists every spelling of an artist or album as one of
  // its own, so a text added under "ABBA" beside "Abba" would make a second artist. Throws
  // PlanError for a name that breaks the entry-name rules (so the archive's cut after a
  // backslash or colon never applies) or is over 119 bytes.
  void Add(std::string_view fileName, std::string_view folderPrefix, const DataRef& data);
  // Keeps the bytes for an entry to be added; the reference points at them.
  DataRef KeepInMemory(std::string bytes);

  // The entries in directory order; valid while the plan lives and is not changed.
  std::vector<const PlannedEntry*> Result() const;
  std::vector<std::string> Names() const;
  const std::vector<std::string>& MemoryPieces() const { return memory_; }
  // The number of entries the plan started from.
  std::size_t LibraryEntryCount() const { return libraryEntryCount_; }

 private:
  std::vector<PlannedEntry> entries_;
  std::size_t libraryEntryCount_ = 0;
  std::vector<bool> present_;
  // Case-folded name -> positions of the present entries of that name, ascending.
  std::unordered_map<std::string, std::vector<std::size_t>> byName_;
  struct FolderSpelling {
    std::string prefix;  // the folder as the plan spells it, with its trailing '/'
    std::size_t entries = 0;  // present entries below it
  };
  // Case-folded folder prefix ("text/abba/") -> its spelling while entries lie below it.
  std::unordered_map<std::string, FolderSpelling> folders_;
  void CountFolders(const std::string& name);
  void UncountFolders(const std::string& name);
  // The name with every folder the plan holds spelled as the plan has it.
  std::string InPlanSpelling(std::string name) const;
  std::vector<std::string> memory_;
};

}  // namespace zelvo::update
