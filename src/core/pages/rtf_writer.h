#pragma once
// The RTF form of a track: one paragraph per line of the track, the markers switching
// bold, italic, size and colour as they do on the page.
#include <string>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo {

// An RTF 1.x document (windows-1251, the user's font, a colour table of the four colours)
// from a track's lines (the by-product last line already dropped). Every line that is not a
// marker becomes a paragraph, the empty ones and the one after "[/info]" included. Text
// before the first marker keeps the default colour. The size in points is kept within
// 1..16383 so that the half-point value stays a valid RTF number whatever is stored.
std::string BuildTrackRtf(const Lines& trackLines, const FontTP& font);

}  // namespace zelvo
