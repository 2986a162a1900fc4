#pragma once
// Texts in the library, the settings and the exported files are windows-1251 bytes.
// These conversions are for the edges of the program only: the UI and the tools.
#include <string>
#include <string_view>

namespace zelvo {

// windows-1251 bytes to UTF-8. Every byte maps to a character; the one byte the code
// page leaves undefined (0x98) maps to U+0098 so that a round trip keeps it.
std::string Cp1251ToUtf8(std::string_view cp1251);

// UTF-8 to windows-1251. A character the code page cannot hold, or a malformed UTF-8
// sequence, becomes `replacement`.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// True when every character of the UTF-8 text has a windows-1251 byte.
bool FitsCp1251(std::string_view utf8);

// The Unicode code point of one windows-1251 byte.
char32_t Cp1251ToCodePoint(unsigned char byte);

}  // namespace zelvo
