#pragma once
// Libraries and update files for the update tests, written as real archive files in a
// temporary folder. Names and texts are windows-1251.
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_bytes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace zelvo::test {

// A small library: two artists, three albums, covers, a record of an earlier update.
std::vector<ArchiveEntry> SmallLibrary();

// The entries every update needs ("update", "version" 2.1, "date", "score", "delete"),
// followed by `extra`. `date` and `deletions` go into their entries as given.
std::vector<ArchiveEntry> UpdateEntries(const std::string& date, const std::string& deletions,
                                        const std::vector<ArchiveEntry>& extra);

// The entries followed by the digest entry "sha256" that build-update adds.
std::vector<ArchiveEntry> WithDigest(std::vector<ArchiveEntry> entries);

// The same list without the entry of that name.
std::vector<ArchiveEntry> Without(std::vector<ArchiveEntry> entries, const std::string& name);

}  // namespace zelvo::test
