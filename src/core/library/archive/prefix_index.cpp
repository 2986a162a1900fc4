#include "core/library/archive/prefix_index.h"

#include <algorithm>
#include <numeric>

#include "core/library/archive/upper_bytes.h"

namespace zelvo::archive_index {
namespace {

using archive_text::CompareUpper;

// Orders entry indices by their names' upper-cased bytes.
struct UpperOrder {
  const std::vector<std::string>& names;
  bool operator()(std::int32_t a, std::int32_t b) const {
    return CompareUpper(names[static_cast<std::size_t>(a)], names[static_cast<std::size_t>(b)]) < 0;
  }
};

// The entries of [first, last) ascending: sorted when they are few, through a bitmap over
// all entries when they are many (a folder holding most of the library), which is cheaper
// than sorting them then.
std::vector<int> InDirectoryOrder(std::vector<std::int32_t>::const_iterator first,
                                  std::vector<std::int32_t>::const_iterator last, std::size_t entryCount) {
  const auto count = static_cast<std::size_t>(last - first);
  if (count <= entryCount / 32) {
    std::vector<int> entries(first, last);
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  std::vector<bool> listed(entryCount);
  for (auto it = first; it != last; ++it) listed[static_cast<std::size_t>(*it)] = true;
  std::vector<int> entries;
  entries.reserve(count);
  for (std::size_t entry = 0; entry < entryCount; ++entry)
    if (listed[entry]) entries.push_back(static_cast<int>(entry));
  return entries;
}

}  // namespace

void PrefixIndex::Build(const std::vector<std::string>& names) {
  sorted_.resize(names.size());
  std::iota(sorted_.begin(), sorted_.end(), 0);
  // A merge sort reads the names in long runs: a library is mostly stored folder by folder,
  // and on such a directory this takes half the time of std::sort.
  std::stable_sort(sorted_.begin(), sorted_.end(), UpperOrder{names});
}

void PrefixIndex::Append(const std::vector<std::string>& names, int index) {
  sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), index, UpperOrder{names}), index);
}

void PrefixIndex::Remove(int index) {
  std::erase(sorted_, index);
  for (std::int32_t& entry : sorted_)
    if (entry > index) --entry;
}

std::vector<int> PrefixIndex::StartingWith(const std::vector<std::string>& names, std::string_view prefix) const {
  const auto nameOf = [&](std::int32_t entry) -> std::string_view { return names[static_cast<std::size_t>(entry)]; };
  // The names starting with the prefix lie together: from the first name not below the
  // prefix up to the first whose beginning is above it.
  const auto first = std::partition_point(sorted_.begin(), sorted_.end(),
                                          [&](std::int32_t entry) { return CompareUpper(nameOf(entry), prefix) < 0; });
  const auto last = std::partition_point(first, sorted_.end(), [&](std::int32_t entry) {
    return CompareUpper(nameOf(entry).substr(0, prefix.size()), prefix) == 0;
  });
  return InDirectoryOrder(first, last, names.size());
}

}  // namespace zelvo::archive_index
