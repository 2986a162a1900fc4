#pragma once
// Builds an update file that turns one library into another: the entries of the new
// library that the old one lacks or holds with other bytes are carried, the old library's
// entries that the new one lacks are deleted, and a SHA-256 digest of all of them comes
// last (see core/update/update_digest.h). Names compare without regard to case, as the
// archive finds them.
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"

namespace zelvo::pack {

struct BuiltUpdate {
  std::string Bytes;  // the update file
  int Deletions = 0;
  int Carried = 0;
  std::vector<std::string> Warnings;  // UTF-8, for stderr
};

// `date` is windows-1251. Throws PackError for a date an update cannot carry and for
// changes an update cannot express (an entry outside the update's layout or with a name the
// entry-name rules refuse, a changed "version", an album description without any track of
// the album to carry it).
BuiltUpdate BuildUpdate(const TPAKFile& oldLibrary, const TPAKFile& newLibrary, const std::string& date,
                        std::string_view textKey);

}  // namespace zelvo::pack
