#pragma once
// A label that reports clicks and tells its kind when the mouse comes over it and leaves:
// the base of the program's picture and text links. The keyboard reaches it as it reaches a
// button: it takes the focus, shows it with a focus frame, and Space or
// Enter is its click. A screen reader takes it for a link it can press (a button where the
// owner says so).
#include <QLabel>

namespace zelvo {

class HoverLabel : public QLabel {
  Q_OBJECT
 public:
  explicit HoverLabel(QWidget* parent = nullptr);
  HoverLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  // True while the mouse is over the label.
  virtual void ShowHover(bool hover) = 0;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ActAsLink();
};

}  // namespace zelvo
