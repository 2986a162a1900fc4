#pragma once
// The font sizes the program draws, and the size box's text read as one.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvo {

// Every page draws the text at the size S and the track's information line at S - 1, the
// library page's heading at S + 2; the RTF file keeps sizes of 1 to 16383 points. A page at
// 0 points shows nothing, and at 1638 points a single letter is already as tall as a large
// screen, so the settings keep the size within these bounds.
inline constexpr std::int32_t kMinFontSize = 1;
inline constexpr std::int32_t kMaxFontSize = 1638;

// The size box takes no more digits than the largest size has.
inline constexpr std::size_t kMaxFontSizeDigits = 4;

bool IsDrawableFontSize(std::int64_t points);

// The number a text of the size box stands for: only the digits 0-9, at most
// kMaxFontSizeDigits of them, and not above kMaxFontSize. An empty text is 0. Anything
// else (a sign, a blank, a letter, a larger number) gives nullopt.
std::optional<std::int32_t> ParseFontSizeText(std::string_view text);

}  // namespace zelvo
