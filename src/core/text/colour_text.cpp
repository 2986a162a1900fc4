/*
 * Converts colours to and from six hex digits, red byte first; HexValue and HexByte read the
 * digits two at a time.
 */
#include "core/text/colour_text.h"

namespace zelvo {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Any other character counts as 0, so TextToColor never fails on bad digits.
  return 0;
}

std::uint8_t HexByte(std::string_view two) {
  // For "D9": 13 * 16 + 9 = 217.
  return static_cast<std::uint8_t>(HexValue(two[0]) * 16 + HexValue(two[1]));
}

}  // namespace

std::string ColorToText(TColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t part : {RedOf(color), GreenOf(color), BlueOf(color)}) {
    // High nibble first: 0x3C gives 3, then C.
    text += kDigits[part >> 4];
    text += kDigits[part & 0x0F];
  }
  return text;
}

TColor TextToColor(std::string_view text) {
  std::string cleaned(text);
  if (!cleaned.empty() && cleaned.front() == '#') std::erase(cleaned, '#');
  if (cleaned.size() < 6) return 0;
  const std::string_view digits(cleaned);
  return MakeColor(HexByte(digits.substr(0, 2)), HexByte(digits.substr(2, 2)), HexByte(digits.substr(4, 2)));
}

}  // namespace zelvo
