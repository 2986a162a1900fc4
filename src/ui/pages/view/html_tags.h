#pragma once
// Facts about HTML elements that the page repair needs in more than one place.
#include <gumbo.h>

namespace zelvo::ui {

// Elements that have no content and no end tag (br, img, meta, ...).
bool IsVoidElement(GumboTag tag);

// Elements that start a line, a row or a cell of the laid-out page (br, p, div, li, tr, td, ...).
bool StartsLine(GumboTag tag);

}  // namespace zelvo::ui
