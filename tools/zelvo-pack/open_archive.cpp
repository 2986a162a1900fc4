/*
 * Opens the archive a command names after requiring a regular file. It turns an unknown format
 * into PackError and reports on stderr the leftover unfinished library that opening removed.
 */
#include "open_archive.h"

#include <iostream>

#include "command_line.h"
#include "regular_file.h"

namespace zelvo::pack {

void OpenOrFail(TPAKFile& archive, const std::string& file, OpenMode mode) {
  RequireRegularFile(file);
  if (!archive.OpenArchive(file, mode)) throw PackError(file + ": not an archive (unknown magic)");
  if (!archive.RemovedLeftover().empty()) {
    std::cerr << file << ": removed " << archive.RemovedLeftover().string()
              << ", the unfinished new library of an interrupted update\n";
  }
}

}  // namespace zelvo::pack
