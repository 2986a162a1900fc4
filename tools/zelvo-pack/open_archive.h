#pragma once
// Opening the archive a command names, with the tool's messages for what is no archive.
#include <string>

#include "core/library/archive/pak_file.h"

namespace zelvo::pack {

// Throws PackError when the file is not a regular file or not an archive; ArchiveError
// from the archive itself (damaged, in use).
void OpenOrFail(TPAKFile& archive, const std::string& file, OpenMode mode);

}  // namespace zelvo::pack
