/*
 * Takes the span between two markers out of a text, counting in 1-based positions where 0 means
 * the marker was not found.
 */
#include "core/text/text_between.h"

namespace zelvo {

std::string TextBetween(std::string_view text, std::string_view open, std::string_view close) {
  // 1-based positions, 0 when absent, as the marker syntax was defined with.
  const size_t openAt = text.find(open);
  const size_t closeAt = text.find(close);
  const long a = openAt == std::string_view::npos ? 0 : static_cast<long>(openAt) + 1;
  const long b = closeAt == std::string_view::npos ? 0 : static_cast<long>(closeAt) + 1;
  const long start = a + static_cast<long>(open.size());
  // For "x[a.b]" with "x[" and "]": a is 1, start 3, b 6 and count 3, giving "a.b". A close found
  // before the open gives count <= 0, so the result is empty.
  const long count = b - start;
  if (count <= 0 || start < 1 || start > static_cast<long>(text.size())) return {};
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

}  // namespace zelvo
