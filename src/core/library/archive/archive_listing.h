#pragma once
// ListArchiveDir the plain way: one pass over every name of the archive. The answer is
// ListArchiveDir's, name for name; it is kept as the reference that the indexed listing is
// checked and measured against.
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"

namespace zelvo::archive_listing {

std::vector<std::string> ScanArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode);

}  // namespace zelvo::archive_listing
