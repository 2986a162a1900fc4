#include "open_archive.h"

#include <filesystem>

#include "command_line.h"

namespace zelvo::pack {

void OpenOrFail(TPAKFile& archive, const std::string& file, OpenMode mode) {
  if (!std::filesystem::is_regular_file(file)) throw PackError(file + ": no such file");
  if (!archive.OpenArchive(file, mode)) throw PackError(file + ": not an archive (unknown magic)");
}

}  // namespace zelvo::pack
