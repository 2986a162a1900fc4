#pragma once
// What a page's style sheet asks of a link under the mouse ("a:hover"), which the text
// view applies itself: QTextDocument knows no pseudo-classes.
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::ui {

struct LinkHoverStyle {
  std::optional<bool> underline;  // from text-decoration; none when the sheet does not say
  std::string colour;             // the colour as written ("#0000FF", "red"); empty when none
};

// The declarations of the rules for "a:hover" in `css` (a repaired sheet: no comment
// markers, colours with "#"), later ones overriding earlier ones as in a browser.
LinkHoverStyle FindLinkHoverStyle(std::string_view css);

}  // namespace zelvo::ui
