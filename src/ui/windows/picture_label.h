#pragma once
// A picture that reports clicks and, when given a second picture, shows it while the mouse
// is over it: the about box's links and the splash picture.
#include <QLabel>
#include <QPixmap>

namespace zelvo {

class PictureLabel : public QLabel {
  Q_OBJECT
 public:
  explicit PictureLabel(const QPixmap& normal, QWidget* parent, const QPixmap& hover = QPixmap());

  bool ShowsHover() const { return showsHover_; }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ShowHover(bool hover);

  QPixmap normal_;
  QPixmap hover_;
  bool showsHover_ = false;
};

}  // namespace zelvo
