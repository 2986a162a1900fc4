#include "extract_paths.h"

namespace zelvo::pack {

std::optional<std::string> UnsafeNameReason(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return "the name is absolute";
  for (const char c : name) {
    if (c == '\\') return "the name holds a backslash";
    if (c == ':') return "the name holds a colon";
    if (static_cast<unsigned char>(c) < 0x20) return "the name holds a control character";
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return "the name has an empty component";
    if (part == "." || part == "..") return "the name has a \"" + std::string(part) + "\" component";
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

std::filesystem::path ExtractTarget(const std::filesystem::path& dir, std::string_view utf8Name) {
  return dir / std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end()));
}

}  // namespace zelvo::pack
