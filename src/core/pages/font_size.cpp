/*
 * Checks a size against the drawable range and reads the size box's text digit by digit. Text
 * longer than kMaxFontSizeDigits or above kMaxFontSize is rejected.
 */
#include "core/pages/font_size.h"

namespace zelvo {

bool IsDrawableFontSize(std::int64_t points) { return points >= kMinFontSize && points <= kMaxFontSize; }

std::optional<std::int32_t> ParseFontSizeText(std::string_view text) {
  if (text.size() > kMaxFontSizeDigits) return std::nullopt;
  std::int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');  // four digits at most: no overflow
  }
  if (value > kMaxFontSize) return std::nullopt;
  return value;
}

}  // namespace zelvo
