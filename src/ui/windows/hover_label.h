#pragma once
// A label that reports clicks and tells its kind when the mouse comes over it and leaves:
// the base of the program's picture and text links.
#include <QLabel>

namespace zelvo {

class HoverLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  // True while the mouse is over the label.
  virtual void ShowHover(bool hover) = 0;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

}  // namespace zelvo
