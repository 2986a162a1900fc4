/*
 * Fills a WindowPlacement when a window closes (StorePlacement) and applies it to the next window
 * before it is shown (RestorePlacement), so both calls share one placement per kind of window.
 */
#include "ui/windows/remembered_placement.h"

#include <QWidget>

#include "ui/windows/window_positions.h"

namespace zelvo {

void RestorePlacement(QWidget& window, const WindowPlacement& placement) {
  if (!placement.Remembered) return;
  if (placement.Bounds.isValid()) {
    // Where the desktop places windows itself, only the size is remembered.
    if (ui::CanPlaceWindows()) {
      window.setGeometry(placement.Bounds);
    } else {
      window.resize(placement.Bounds.size());
    }
  }
  if (placement.Maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget& window, WindowPlacement& placement) {
  placement.Remembered = true;
  placement.Maximized = window.isMaximized();
  // Keeping the older bounds lets a window restored maximised drop back to its last normal size.
  if (!placement.Maximized) placement.Bounds = window.geometry();
}

}  // namespace zelvo
