/*
 * Moves a zoom percentage along a fixed ladder of steps by binary search, one step per loop turn,
 * and checks stored zooms against the limits.
 */
#include "core/pages/zoom_steps.h"

#include <algorithm>
#include <array>

namespace zelvo {
namespace {

constexpr std::array<std::int32_t, 14> kSteps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

}  // namespace

std::int32_t ZoomStep(std::int32_t percent, int steps) {
  percent = std::clamp(percent, kZoomMinimum, kZoomMaximum);
  for (; steps > 0; --steps) {
    const auto* above = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    // A value between steps lands on the next one up; e.g. 95 goes up to 100, and down
    // (lower_bound, then one back) to 90.
    percent = above == kSteps.end() ? kZoomMaximum : *above;
  }
  for (; steps < 0; ++steps) {
    const auto* atOrAbove = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    percent = atOrAbove == kSteps.begin() ? kZoomMinimum : *(atOrAbove - 1);
  }
  return percent;
}

std::int32_t UsableZoom(std::int32_t percent) {
  return percent >= kZoomMinimum && percent <= kZoomMaximum ? percent : kZoomNormal;
}

}  // namespace zelvo
