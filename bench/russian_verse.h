#pragma once
// Track texts of realistic size and language for the search benchmark: about 2.6 KB of
// Russian verse each (windows-1251), in the library's markup: title, information lines,
// stanzas of four lines and a refrain. The same number always gives the same text.
#include <string>

namespace zelvo::bench {

std::string RussianVerseText(const std::string& title, int number);

}  // namespace zelvo::bench
