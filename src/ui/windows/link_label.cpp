#include "ui/windows/link_label.h"

#include <QResizeEvent>
#include <algorithm>

namespace zelvo {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent, const QColor& normalColour)
    : HoverLabel(caption, parent), caption_(caption), normalColour_(normalColour) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  setTextFormat(Qt::PlainText);
  SetTextColour(normalColour_);
}

void LinkLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowCaption();
}

QSize LinkLabel::sizeHint() const {
  const QSize shown = QLabel::sizeHint();
  const int around = shown.width() - fontMetrics().horizontalAdvance(text());
  return {std::max(shown.width(), fontMetrics().horizontalAdvance(caption_) + around), shown.height()};
}

QColor LinkLabel::TextColour() const { return palette().color(QPalette::WindowText); }

void LinkLabel::SetTextColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colour);
  setPalette(colours);
}

void LinkLabel::ShowHover(bool hover) { SetTextColour(hover ? kHoverColour : normalColour_); }

void LinkLabel::ShowCaption() {
  const QString shown = fontMetrics().elidedText(caption_, Qt::ElideRight, contentsRect().width());
  setText(shown);
  setToolTip(shown == caption_ ? QString() : caption_);
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowCaption();
}

}  // namespace zelvo
