#include "ui/windows/window_snap.h"

#include <cstdlib>

namespace zelvo {

namespace {

// One axis: the work area spans [low, high) and the window [position, position + size).
int SnapAxis(int low, int high, int position, int size) {
  if (std::abs(low - position) <= kSnapDistance) position = low;
  if (std::abs((high - size) - position) <= kSnapDistance) position = high - size;
  return position;
}

}  // namespace

QPoint SnapToWorkArea(const QRect& workArea, const QRect& frame) {
  // QRect's right() and bottom() are the last pixel inside; the edges here are one past it.
  const int right = workArea.x() + workArea.width();
  const int bottom = workArea.y() + workArea.height();
  return {SnapAxis(workArea.x(), right, frame.x(), frame.width()),
          SnapAxis(workArea.y(), bottom, frame.y(), frame.height())};
}

}  // namespace zelvo
