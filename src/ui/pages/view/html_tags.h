#pragma once
// Facts about HTML elements that the page repair needs in more than one place.
#include <gumbo.h>

namespace zelvo::ui {

// Elements that have no content and no end tag (br, img, meta, ...).
bool IsVoidElement(GumboTag tag);

}  // namespace zelvo::ui
