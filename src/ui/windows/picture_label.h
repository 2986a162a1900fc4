#pragma once
// A picture that reports clicks and, when given a second picture, shows it while the mouse
// is over it: the about box's links and the splash picture.
#include <QPixmap>

#include "ui/windows/hover_label.h"

namespace zelvo {

class PictureLabel : public HoverLabel {
  Q_OBJECT
 public:
  explicit PictureLabel(const QPixmap& normal, QWidget* parent, const QPixmap& hover = QPixmap());

  bool ShowsHover() const { return showsHover_; }

 protected:
  void ShowHover(bool hover) override;

 private:
  QPixmap normal_;
  QPixmap hover_;
  bool showsHover_ = false;
};

}  // namespace zelvo
