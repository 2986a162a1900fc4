#include "ui/app/window_fit.h"

#include <algorithm>

namespace zelvo {

namespace {

// The client's extent along one axis: the wanted one where the room allows, the minimum at least.
int FitLength(int wanted, int minimum, int room) { return std::max(minimum, std::min(wanted, room)); }

// The client's start along one axis: the framed window centred in the area, then moved
// forward until the leading frame edge is inside it.
int CentredStart(int areaStart, int areaLength, int leading, int outerLength) {
  const int centred = areaStart + (areaLength - outerLength) / 2 + leading;
  return std::max(centred, areaStart + leading);
}

}  // namespace

QRect FitFirstPlacement(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame) {
  const int frameWidth = frame.left() + frame.right();
  const int frameHeight = frame.top() + frame.bottom();
  const int width = FitLength(wanted.width(), minimum.width(), available.width() - frameWidth);
  const int height = FitLength(wanted.height(), minimum.height(), available.height() - frameHeight);
  const int left = CentredStart(available.left(), available.width(), frame.left(), width + frameWidth);
  const int top = CentredStart(available.top(), available.height(), frame.top(), height + frameHeight);
  return QRect(left, top, width, height);
}

}  // namespace zelvo
