/*
 * Shows a plain-text caption as an underlined link with a hand cursor. Its colour moves between
 * the normal and the hover colour. ReadableOn checks each colour against the parent's window
 * colour and gets the palette's link and text colours as fallbacks. The full caption is kept in
 * caption_. The shown text is that caption elided to the current width, and the tooltip holds the
 * full caption only when something was cut.
 */
#include "ui/windows/link_label.h"

#include <QApplication>
#include <QResizeEvent>
#include <algorithm>

#include "ui/look/readable_colours.h"

namespace zelvo {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent, const QColor& normalColour)
    : HoverLabel(caption, parent), caption_(caption), normalColour_(normalColour) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  // Markup in a caption, such as "<b>", is shown as it is written.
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
  // around is what the label adds beyond its text. Example: hint 60 with text 50 gives around 10,
  // and a caption 120 wide asks for 130.
  return {std::max(shown.width(), fontMetrics().horizontalAdvance(caption_) + around), shown.height()};
}

QColor LinkLabel::TextColour() const { return palette().color(QPalette::WindowText); }

// Judged against the window around the label, whose palette the label's own text colour
// does not change.
void LinkLabel::SetTextColour(const QColor& colour) {
  const QPalette around = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   ui::ReadableOn(around.color(QPalette::Window), colour,
                                  {around.color(QPalette::Link), around.color(QPalette::WindowText)}));
  setPalette(colours);
}

void LinkLabel::ShowHover(bool hover) {
  hovered_ = hover;
  SetTextColour(hover ? kHoverColour : normalColour_);
}

// The desktop's palette changed (a dark scheme chosen while the program runs).
bool LinkLabel::event(QEvent* event) {
  const bool handled = HoverLabel::event(event);
  // Colours are judged again against the new palette, and hovered_ keeps the hover state that was
  // in effect.
  if (event->type() == QEvent::ApplicationPaletteChange) ShowHover(hovered_);
  return handled;
}

void LinkLabel::ShowCaption() {
  const QString shown = fontMetrics().elidedText(caption_, Qt::ElideRight, contentsRect().width());
  setText(shown);
  // The tooltip is empty when the caption fits whole.
  setToolTip(shown == caption_ ? QString() : caption_);
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowCaption();
}

}  // namespace zelvo
