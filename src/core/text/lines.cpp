/*
 * Splits text into lines at CR LF, a lone CR or a lone LF, and joins lines back with CR LF after
 * each one. A zero byte cuts the text off before the split.
 */
#include "core/text/lines.h"

namespace zelvo {

Lines SplitLines(std::string_view text) {
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    const auto brk = text.find_first_of("\r\n", start);
    if (brk == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, brk - start));
    start = brk + 1;
    // A CR directly followed by LF counts as one break, so "a\r\r\nb" gives {"a", "", "b"}: the
    // first CR alone ends "a".
    if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace zelvo
