#pragma once
// Every entry name of an open archive, in directory order, for tests that compare them whole.
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"

namespace zelvo::test {

inline std::vector<std::string> AllNames(const TPAKFile& archive) {
  std::vector<std::string> names;
  archive.ForEachName([&](int, std::string_view name) { names.emplace_back(name); });
  return names;
}

}  // namespace zelvo::test
