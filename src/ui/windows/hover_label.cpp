/*
 * A label that behaves as a link the keyboard can reach. It takes focus, reports itself as a link
 * to accessibility tools, and emits clicked on a left mouse press or a click key. It paints a
 * focus frame over its text. ShowHover is told true on mouse entry and movement and false on
 * leaving, so the hover look follows the pointer.
 */
#include "ui/windows/hover_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/access/accessible_roles.h"
#include "ui/access/keyboard_click.h"

namespace zelvo {

HoverLabel::HoverLabel(QWidget* parent) : QLabel(parent) { ActAsLink(); }

HoverLabel::HoverLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { ActAsLink(); }

void HoverLabel::ActAsLink() {
  setFocusPolicy(Qt::StrongFocus);
  ui::SetAccessibleRole(this, QAccessible::Link);
}

void HoverLabel::mousePressEvent(QMouseEvent* event) {
  // Fires on the press rather than the release, and the base handler still runs afterwards.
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

void HoverLabel::keyPressEvent(QKeyEvent* event) {
  if (ui::IsClickKey(*event)) {
    emit clicked();
    // A click key is consumed here; all other keys go on to QLabel.
    return;
  }
  QLabel::keyPressEvent(event);
}

void HoverLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  ui::PaintFocusFrame(*this);
}

}  // namespace zelvo
