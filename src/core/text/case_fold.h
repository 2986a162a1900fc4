#pragma once
// Letter case of windows-1251 text. Entry names are found without regard to case as the
// user's locale sees letters: ASCII and every Cyrillic letter of the code page, ё/Ё
// included. Other comparisons fold ASCII only; each caller says which it needs.
#include <string>
#include <string_view>

namespace zelvo {

// Lower case of one windows-1251 byte, every letter of the code page.
char LowerCp1251(char c);

// The text in lower case, every letter of the code page.
std::string FoldCaseCp1251(std::string_view text);

// True when both texts are equal without regard to case (every letter of the code page).
bool EqualNoCaseCp1251(std::string_view a, std::string_view b);

// The text with ASCII a-z turned into capitals; every other byte unchanged.
std::string UpperAscii(std::string_view text);

}  // namespace zelvo
