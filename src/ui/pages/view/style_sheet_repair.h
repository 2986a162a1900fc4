#pragma once
// Style sheet clean-up for the text view. Pages written for old browsers wrap their
// style sheets in HTML comment markers and write colours as six bare hex digits
// ("color: 3C20D9"), which browsers accept and Qt's CSS parser does not.
#include <string>
#include <string_view>

namespace zelvo::ui {

// Drops the "<!--" and "-->" markers found between rules and gives every bare six-digit
// hex value of a colour property a leading "#". Everything else is kept as written.
std::string RepairStyleSheet(std::string_view css);

}  // namespace zelvo::ui
