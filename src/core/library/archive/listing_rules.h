#pragma once
// What a folder listing in mode "file" shows of the names directly inside a folder: every
// name but the folder's own track list and description, a text "x.zelvo" as "x".
#include <string_view>

namespace zelvo::archive_listing {

inline constexpr std::string_view kTextSuffix = ".zelvo";

// Only the names exactly "list" and "info" are left out (a track "list.zelvo" is listed).
inline bool IsListedFile(std::string_view fileName) { return fileName != "list" && fileName != "info"; }

inline std::string_view ListedName(std::string_view fileName) {
  if (fileName.ends_with(kTextSuffix)) fileName.remove_suffix(kTextSuffix.size());
  return fileName;
}

}  // namespace zelvo::archive_listing
