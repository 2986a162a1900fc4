#pragma once
// The plain-text form of a track.
#include <string>

#include "core/text/lines.h"

namespace zelvo {

// The track's lines (by-product dropped) without the six marker lines, each followed by
// CR LF; empty lines and the line after "[/info]" stay.
std::string BuildTrackPlainText(const Lines& trackLines);

}  // namespace zelvo
