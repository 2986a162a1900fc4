#pragma once
// Checks every invariant of the archive format on the raw bytes of a file, without trusting
// any of its numbers.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::pack {

struct ArchiveCheck {
  std::vector<std::string> Problems;  // empty when the archive is sound
  std::size_t EntryCount = 0;
};

ArchiveCheck CheckArchive(std::string_view bytes);

}  // namespace zelvo::pack
