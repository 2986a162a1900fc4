#pragma once
// Finds the entries whose names begin with a folder prefix without regard to the case of
// ASCII and windows-1251 а-я (the rule of UpperText), as a scan of all names would, but
// in logarithmic time: the entry indices sorted by the upper-cased name. Names are compared
// through the upper-case table on the fly, so the index holds 4 bytes per entry and the
// names stay in the caller's list.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::archive_index {

class PrefixIndex {
 public:
  void Build(const std::vector<std::string>& names);
  // Indexes names[index], just appended to the list that Build saw.
  void Append(const std::vector<std::string>& names, int index);
  // Forgets the entry just erased from the list at `index`; later entries move down by one.
  void Remove(int index);
  // The indices of the names that start with `prefix` after UpperText of both, ascending.
  std::vector<int> StartingWith(const std::vector<std::string>& names, std::string_view prefix) const;

 private:
  std::vector<std::int32_t> sorted_;  // entry indices in byte order of UpperText(name)
};

}  // namespace zelvo::archive_index
