/*
 * Draws a label as a clickable link: underlined plain text, a hand cursor, and a text colour set
 * through the palette's WindowText role. Moving over it switches to the hover colour, leaving
 * restores the normal one, and a left press emits clicked.
 */
#include "ui/online/link_label.h"

#include <QMouseEvent>

namespace zelvo {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  // Without tracking, move events come only while a button is held, so hovering alone would not
  // recolour the text.
  setMouseTracking(true);
  setTextFormat(Qt::PlainText);
  SetTextColour(kLinkColour);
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
  SetTextColour(kLinkHoverColour);
  QLabel::mouseMoveEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  SetTextColour(kLinkColour);
  QLabel::leaveEvent(event);
}

}  // namespace zelvo
