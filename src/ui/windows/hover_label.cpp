#include "ui/windows/hover_label.h"

#include <QMouseEvent>

namespace zelvo {

void HoverLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QLabel::mousePressEvent(event);
}

void HoverLabel::mouseMoveEvent(QMouseEvent* event) {
  ShowHover(true);
  QLabel::mouseMoveEvent(event);
}

void HoverLabel::enterEvent(QEnterEvent* event) {
  ShowHover(true);
  QLabel::enterEvent(event);
}

void HoverLabel::leaveEvent(QEvent* event) {
  ShowHover(false);
  QLabel::leaveEvent(event);
}

}  // namespace zelvo
