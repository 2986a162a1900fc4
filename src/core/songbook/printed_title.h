#pragma once
// How a printed book names a text of a track list. Texts are windows-1251.
#include <string>
#include <string_view>

namespace zelvo::songbook {

// The track-list item without a leading track number ("07. Узник" gives "Узник"): digits,
// a point and a space. An item that is nothing but a number keeps it.
std::string PrintedTitle(std::string_view trackItem);

}  // namespace zelvo::songbook
