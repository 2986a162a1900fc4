#include "ui/app/cover_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/access/accessible_roles.h"
#include "ui/access/keyboard_click.h"

namespace zelvo {

CoverLabel::CoverLabel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  ui::SetAccessibleRole(this, QAccessible::Button);
}

void CoverLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A disabled widget gets no mouse events, so a thumbnail without a large cover is inert.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void CoverLabel::keyPressEvent(QKeyEvent* event) {
  if (ui::IsClickKey(*event)) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void CoverLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  ui::PaintFocusFrame(*this);
}

}  // namespace zelvo
