#pragma once
// Finds the first entry of a name without regard to the case of ASCII and windows-1251
// letters (ё/Ё included), as a scan of the names in order would, but in constant time: an
// open-addressing table of entry indices hashed by the case-folded name. The table holds
// only indices and a part of each name's hash, so that a probe rarely has to look at a
// name that does not match; the names stay in the caller's list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::archive_index {

class NameIndex {
 public:
  // Indexes every name of the list; the first of equal names wins.
  void Build(const std::vector<std::string>& names);
  // Indexes names[index], just appended to the list that Build saw.
  void Append(const std::vector<std::string>& names, int index);
  std::optional<int> Find(const std::vector<std::string>& names, std::string_view name) const;

 private:
  void Insert(const std::vector<std::string>& names, int index);
  void Grow(const std::vector<std::string>& names, std::size_t count);

  // Low half: entry index + 1, 0 marking a free slot; high half: the hash's high bits.
  std::vector<std::uint64_t> slots_;
  std::size_t used_ = 0;
};

}  // namespace zelvo::archive_index
