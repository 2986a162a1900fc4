#pragma once
// Where a window opens for the first time: in the middle of the screen's available area,
// made smaller where that area is smaller than the window's designed size, never smaller
// than its minimum, and never with its title bar above the area's top or its frame left of
// the area's left edge (a window too big for the screen keeps its title bar in reach).
#include <QMargins>
#include <QRect>
#include <QSize>

namespace zelvo {

// Returns the window's client rectangle. `frame` is what the window manager adds around the
// client area: its title bar on top and its borders.
QRect FitFirstPlacement(QSize wanted, QSize minimum, const QRect& available, const QMargins& frame);

}  // namespace zelvo
