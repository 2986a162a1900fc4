/*
 * Converts an outer window size to a client size by subtracting frame margins read from the
 * window's frame and client rectangles. Example: outer 800×600 with margins 8,31,8,8 gives
 * 784×561.
 */
#include "ui/windows/outer_size.h"

#include <QWidget>

namespace zelvo {

QSize ClientSizeFor(QSize outer, const QMargins& frame, QSize least) {
  const QSize inside(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
  // expandedTo raises width and height separately, only where they fall below `least`.
  return inside.expandedTo(least);
}

QMargins FrameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
          outer.bottom() - client.bottom()};
}

}  // namespace zelvo
