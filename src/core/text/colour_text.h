#pragma once
// Colours are 32-bit values with red in the lowest byte, then green, then blue.
// Their text form is six upper-case hexadecimal digits, red first, without "#".
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo {

using TColor = std::uint32_t;

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | (green << 8) | (static_cast<TColor>(blue) << 16);
}
constexpr std::uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// "3C20D9" for red 0x3C, green 0x20, blue 0xD9. Bits above blue are not written.
std::string ColorToText(TColor color);

// The reverse: empty gives 0; a leading "#" removes every "#"; fewer than six characters
// give 0; otherwise the first six are read as hex digits of either case, the rest ignored.
// A character among the six that is not a hex digit counts as 0.
TColor TextToColor(std::string_view text);

}  // namespace zelvo
