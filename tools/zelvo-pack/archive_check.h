#pragma once
// Checks every invariant of the archive format on the raw bytes of a file, without trusting
// any of its numbers. The file is read a piece at a time, so a huge or sparse file costs
// time but no more memory than one piece.
#include <string>
#include <vector>

#include "core/library/archive/file_io.h"

namespace zelvo::pack {

inline constexpr std::size_t kMaxListedProblems = 100;

struct ArchiveCheck {
  std::vector<std::string> Problems;  // the first kMaxListedProblems problems found
  std::size_t ProblemCount = 0;       // all of them
  std::size_t EntryCount = 0;
};

ArchiveCheck CheckArchive(const archive_io::PosixFile& file);

}  // namespace zelvo::pack
