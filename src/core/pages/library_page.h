#pragma once
// The library's welcome page, made from the entry "Text/info" (an HTML body fragment
// that uses the classes Style_1 and Style_2).
#include <string>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo {

std::string BuildLibraryPage(const Lines& info, const FontTP& font);

}  // namespace zelvo
