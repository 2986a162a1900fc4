#pragma once
// A bound on how deeply a page nests its elements, applied before the HTML5 parser sees
// it. Tree building checks the stack of open elements for almost every tag, so a page
// nested many thousands deep would take minutes; browsers cap the depth in the same way.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvo::ui {

// The page with every start tag removed that would open an element deeper than
// `maxDepth`. Elements that browsers close implicitly (p, li, td and the like) and void
// elements are not counted; comments, quoted attribute values and the text of script,
// style and similar elements are passed over as the parser passes over them.
std::string LimitNesting(std::string_view html, std::size_t maxDepth);

}  // namespace zelvo::ui
