#pragma once
// Text entries and text files are lines ended by CR LF. On reading, a line also ends
// at a lone CR or LF, and a zero byte ends the text.
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

using Lines = std::vector<std::string>;

// Splits a text into lines. A break after the last line adds no empty line:
// "a\r\nb\r\n" and "a\r\nb" both give {"a", "b"}; "\r\n" gives {""}; "" gives {}.
Lines SplitLines(std::string_view text);

// Joins lines with CR LF after each one, the last one too.
std::string JoinLines(const Lines& lines);

}  // namespace zelvo
