/*
 * Joins a UTF-8 entry name below the target folder; passing it as u8string makes the path read its
 * bytes as UTF-8.
 */
#include "extract_paths.h"

namespace zelvo::pack {

std::filesystem::path ExtractTarget(const std::filesystem::path& dir, std::string_view utf8Name) {
  return dir / std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

}  // namespace zelvo::pack
