/*
 * Checks an entry name in two passes: first each byte for control characters, "\" and ":", then
 * each "/"-separated part, returning the first problem found.
 */
#include "core/library/archive/name_rules.h"

namespace zelvo {

std::optional<std::string> EntryNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "the name holds a control character";
    if (c == '\\') return "the name holds a backslash";
    if (c == ':') return "the name holds a colon";
  }
  std::size_t start = 0;
  // For "a//b" the parts are "a" and then "" (between the slashes), so the empty-part message is
  // returned; "a/b" ends at "b", where no "/" follows.
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return "the name has an empty part (a leading, trailing or doubled \"/\")";
    if (part == "." || part == "..") return "the name has a \"" + std::string(part) + "\" part";
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

}  // namespace zelvo
