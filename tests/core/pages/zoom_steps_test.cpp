// The zoom's steps and limits, and what a zoom read from the settings becomes.
#include <gtest/gtest.h>

#include "core/pages/zoom_steps.h"

namespace zelvo {
namespace {

// Each case starts at a zoom and moves by a number of steps; the failure message names the start
// and the step count.
TEST(ZoomSteps, StepsWithinTheLimits) {
  struct Case {
    std::int32_t from;
    int steps;
    std::int32_t to;
  };
  // A zoom between steps moves to the next step either way (105 gives 110 up and 100 down),
  // results stay within 50 and 400, and a zoom beyond them steps back inside (1000 down gives 300,
  // 10 up gives 67).
  const Case cases[] = {
      {100, 1, 110}, {100, -1, 90},  {100, 3, 150},  {90, 1, 100},   {67, -1, 50},   {50, -1, 50},
      {400, 1, 400}, {300, 1, 400},  {100, 40, 400}, {100, -40, 50}, {105, 1, 110},  {105, -1, 100},
      {100, 0, 100}, {1000, -1, 300}, {10, 1, 67},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoomStep(c.from, c.steps), c.to) << c.from << " by " << c.steps;
}

TEST(ZoomSteps, StoredZoomOutsideTheLimitsIsNormal) {
  EXPECT_EQ(UsableZoom(150), 150);
  EXPECT_EQ(UsableZoom(50), 50);
  EXPECT_EQ(UsableZoom(400), 400);
  // Zero, a negative zoom or one outside 50 to 400 falls back to 100.
  EXPECT_EQ(UsableZoom(0), 100);
  EXPECT_EQ(UsableZoom(49), 100);
  EXPECT_EQ(UsableZoom(401), 100);
  EXPECT_EQ(UsableZoom(-150), 100);
}

}  // namespace
}  // namespace zelvo
