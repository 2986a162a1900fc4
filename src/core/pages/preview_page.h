#pragma once
// The sample page of the settings window: a title, an information line, two verses and a
// refrain in the edited font, size and colours. Each part is a link, so that a click on it
// can choose that part's colour: "heading_link", "info_link", "text_link", "refrain_link".
#include <string_view>

#include "core/text/colour_text.h"
#include "core/text/lines.h"

namespace zelvo {

struct TextColours {
  TColor Name = 0;     // the title
  TColor Info = 0;     // the information line
  TColor Text = 0;     // the verses
  TColor Refrain = 0;  // the refrains
};

// The page's lines (windows-1251). The font name and the size are written as they stand in
// the settings window's boxes, the size in points.
Lines BuildPreviewPage(std::string_view fontName, std::string_view sizeText, const TextColours& colours);

}  // namespace zelvo
