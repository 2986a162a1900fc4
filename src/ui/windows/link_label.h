#pragma once
// A text that acts as a link: underlined, navy, a hand cursor, blue while the mouse is over
// it; it reports clicks. A text too wide for the label ends in an ellipsis.
#include <QColor>
#include <QString>

#include "ui/windows/hover_label.h"

namespace zelvo {

class LinkLabel : public HoverLabel {
  Q_OBJECT
 public:
  static inline const QColor kNormalColour{0, 0, 128};  // navy
  static inline const QColor kHoverColour{0, 0, 255};   // blue

  LinkLabel(const QString& caption, QWidget* parent);

  // The whole caption, whatever the label shows of it.
  const QString& Caption() const { return caption_; }
  QColor TextColour() const;

 protected:
  void ShowHover(bool hover) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetTextColour(const QColor& colour);

  QString caption_;
};

}  // namespace zelvo
