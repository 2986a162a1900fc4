#include "ui/windows/remembered_placement.h"

#include <QWidget>

namespace zelvo {

void RestorePlacement(QWidget& window, const WindowPlacement& placement) {
  if (!placement.Remembered) return;
  if (placement.Bounds.isValid()) window.setGeometry(placement.Bounds);
  if (placement.Maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget& window, WindowPlacement& placement) {
  placement.Remembered = true;
  placement.Maximized = window.isMaximized();
  if (!placement.Maximized) placement.Bounds = window.geometry();
}

}  // namespace zelvo
