#pragma once
// Entry names come from the archive, which may come from anyone: an entry is written to
// disk only when its name keeps the entry-name rules (core/library/archive/name_rules.h),
// which keep it inside the target folder.
#include <filesystem>
#include <string_view>

namespace zelvo::pack {

// The file for a safe entry name below `dir`.
std::filesystem::path ExtractTarget(const std::filesystem::path& dir, std::string_view utf8Name);

}  // namespace zelvo::pack
