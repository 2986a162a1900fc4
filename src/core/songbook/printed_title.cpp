/*
 * Strips a leading track number of digits, a point and a blank from a track-list item; any other
 * item is returned whole.
 */
#include "core/songbook/printed_title.h"

namespace zelvo::songbook {

std::string PrintedTitle(std::string_view trackItem) {
  size_t digits = 0;
  while (digits < trackItem.size() && trackItem[digits] >= '0' && trackItem[digits] <= '9') ++digits;
  const std::string_view rest = trackItem.substr(digits);
  if (digits == 0 || !rest.starts_with(". ") || rest.size() == 2) return std::string(trackItem);
  return std::string(rest.substr(2));
}

}  // namespace zelvo::songbook
