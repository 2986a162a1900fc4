#include "ui/app/cover_label.h"

#include <QMouseEvent>

namespace zelvo {

CoverLabel::CoverLabel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
  setCursor(Qt::PointingHandCursor);
}

void CoverLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A disabled widget gets no mouse events, so a thumbnail without a large cover is inert.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace zelvo
