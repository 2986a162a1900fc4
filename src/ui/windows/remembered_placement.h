#pragma once
// Where a secondary window was when it last closed, kept in memory for the run only, so
// that it opens there again: maximised when it was closed maximised.
#include <QRect>

class QWidget;

namespace zelvo {

struct WindowPlacement {
  bool Remembered = false;  // the window has been closed once
  bool Maximized = false;
  QRect Bounds;  // the last normal (not maximised) geometry
};

// Puts a window that is being created where it was; without a remembered placement it
// stays where Qt puts a dialog: centred over its owner.
void RestorePlacement(QWidget& window, const WindowPlacement& placement);

// Remembers a closing window's placement; a maximised window keeps the bounds it had before.
void StorePlacement(const QWidget& window, WindowPlacement& placement);

}  // namespace zelvo
