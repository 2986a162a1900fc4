/*
 * Keeps the whole value in whole_ and draws text() elided at the right to the present width. The
 * tooltip stays empty while the drawn text equals the whole value, and otherwise gives the whole
 * value; setting the value, a resize and a font change each refresh it.
 */
#include "ui/app/elided_label.h"

#include <QEvent>
#include <QPainter>

namespace zelvo {

void ElidedLabel::SetValue(const QString& shown, const QString& whole) {
  whole_ = whole;
  setText(shown);
  UpdateToolTip();
}

QString ElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, ShownText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  UpdateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateToolTip();
}

// Compares against whole_, not text(), so a value the caller shortened still gets its tooltip even
// when drawn in full.
void ElidedLabel::UpdateToolTip() { setToolTip(ShownText() == whole_ ? QString() : whole_); }

}  // namespace zelvo
