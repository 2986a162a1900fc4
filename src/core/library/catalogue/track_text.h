#pragma once
// The markup of a track's text: a title section, an information section and the body,
// whose refrains stand between "[pr]" and "[/pr]" lines.
#include <string>
#include <string_view>

#include "core/text/lines.h"

namespace zelvo {

struct TrackText {
  std::string Title;
  Lines Info;
  Lines Body;  // "[pr]" and "[/pr]" stay in it
};

// Splits a track's lines (the by-product last line of ReadScrambledEntry already dropped).
TrackText ParseTrackText(const Lines& lines);

// True for exactly "[title]", "[/title]", "[info]", "[/info]", "[pr]" and "[/pr]".
bool IsMarkerLine(std::string_view line);

}  // namespace zelvo
