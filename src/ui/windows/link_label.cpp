#include "ui/windows/link_label.h"

#include <QMouseEvent>

namespace zelvo {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent), caption_(caption) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  SetTextColour(kNormalColour);
}

QColor LinkLabel::TextColour() const { return palette().color(QPalette::WindowText); }

void LinkLabel::SetTextColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colour);
  setPalette(colours);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QLabel::mousePressEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
  SetTextColour(kHoverColour);
  QLabel::mouseMoveEvent(event);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  SetTextColour(kHoverColour);
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  SetTextColour(kNormalColour);
  QLabel::leaveEvent(event);
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  setText(fontMetrics().elidedText(caption_, Qt::ElideRight, contentsRect().width()));
}

}  // namespace zelvo
