#pragma once
// Window sizes given as outer sizes, the window manager's frame included.
#include <QMargins>
#include <QSize>

class QWidget;

namespace zelvo {

// The client size that gives a window the outer size `outer` within `frame`, grown where
// the client needs more room than that leaves: at least `least`.
QSize ClientSizeFor(QSize outer, const QMargins& frame, QSize least);

// What the window manager adds around the window's client area (title bar and borders);
// none until it has framed the window, and none on a display without one.
QMargins FrameMargins(const QWidget& window);

}  // namespace zelvo
