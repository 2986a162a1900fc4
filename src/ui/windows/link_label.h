#pragma once
// A text that acts as a link: underlined, a hand cursor, its colour (navy by default) turning
// blue while the mouse is over it; it reports clicks. On a window where these colours would
// hardly show (a dark desktop's), it takes the palette's link colour, or its text colour. The caption is plain text, and one too
// wide for the label ends in an ellipsis, with the whole caption as its tooltip.
#include <QColor>
#include <QString>

#include "ui/windows/hover_label.h"

namespace zelvo {

class LinkLabel : public HoverLabel {
  Q_OBJECT
 public:
  static inline const QColor kNormalColour{0, 0, 128};  // navy
  static inline const QColor kHoverColour{0, 0, 255};   // blue

  LinkLabel(const QString& caption, QWidget* parent, const QColor& normalColour = kNormalColour);

  // The whole caption, whatever the label shows of it.
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QColor TextColour() const;
  // Room for the whole caption, whatever the label shows of it now.
  QSize sizeHint() const override;

 protected:
  void ShowHover(bool hover) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void SetTextColour(const QColor& colour);
  void ShowCaption();

  QString caption_;
  QColor normalColour_;
  bool hovered_ = false;
};

}  // namespace zelvo
