#pragma once
// Entry names come from the archive, which may come from anyone: before an entry is
// written to disk its name must stay inside the target folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::pack {

// Why a UTF-8 entry name cannot be written below a folder: empty, absolute, holding a
// backslash, a colon (drive letters and alternate streams elsewhere), a control character,
// or an empty, "." or ".." component. Nothing when the name is safe.
std::optional<std::string> UnsafeNameReason(std::string_view utf8Name);

// The file for a safe entry name below `dir`.
std::filesystem::path ExtractTarget(const std::filesystem::path& dir, std::string_view utf8Name);

}  // namespace zelvo::pack
