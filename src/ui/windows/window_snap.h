#pragma once
// Pulling a window onto the edges of the screen's work area when it comes near them.
#include <QPoint>
#include <QRect>

namespace zelvo {

// How near (inclusive, in pixels) an edge pulls a window onto itself.
inline constexpr int kSnapDistance = 10;

// The top-left corner for a window frame `frame` (proposed position and size) after
// snapping: each of its edges within kSnapDistance of the matching edge of `workArea` is
// placed exactly on it. Left and top are tested before right and bottom.
QPoint SnapToWorkArea(const QRect& workArea, const QRect& frame);

}  // namespace zelvo
