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

// The same for the declarations of a style attribute ("color: 3C20D9; font-size: 9pt").
std::string RepairStyleDeclarations(std::string_view declarations);

// A colour attribute ("color", "bgcolor" and the like) of six bare hex digits gets its
// "#", as browsers read it; any other value is returned as it is.
std::string RepairColourAttribute(std::string_view value);

}  // namespace zelvo::ui
