#include "ui/windows/link_label.h"

#include <QResizeEvent>

namespace zelvo {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : HoverLabel(caption, parent), caption_(caption) {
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

void LinkLabel::ShowHover(bool hover) { SetTextColour(hover ? kHoverColour : kNormalColour); }

void LinkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  setText(fontMetrics().elidedText(caption_, Qt::ElideRight, contentsRect().width()));
}

}  // namespace zelvo
