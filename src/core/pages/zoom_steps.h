#pragma once
// The zoom of the text view, in percent of the page's own sizes: the usual steps of
// reading programs from 50 % to 400 %, 100 % being the page as written.
#include <cstdint>

namespace zelvo {

inline constexpr std::int32_t kZoomNormal = 100;
inline constexpr std::int32_t kZoomMinimum = 50;
inline constexpr std::int32_t kZoomMaximum = 400;
// The full screen's own zoom until the user sets one: read from across a room.
inline constexpr std::int32_t kFullScreenZoomDefault = 150;

// The next step above `percent` (or below it for a negative `steps`), `steps` steps away,
// held within the limits. A percent between two steps moves to the neighbouring step.
std::int32_t ZoomStep(std::int32_t percent, int steps);

// A zoom read from the settings: one of the limits' range, else 100 %.
std::int32_t UsableZoom(std::int32_t percent);

}  // namespace zelvo
