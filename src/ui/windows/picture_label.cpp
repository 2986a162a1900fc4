/*
 * Shows the normal picture, and switches to the hover picture while the mouse is over the label,
 * only when a hover picture exists. showsHover_ skips setting a picture that is already shown.
 */
#include "ui/windows/picture_label.h"

namespace zelvo {

PictureLabel::PictureLabel(const QPixmap& normal, QWidget* parent, const QPixmap& hover)
    : HoverLabel(parent), normal_(normal), hover_(hover) {
  setPixmap(normal_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!hover_.isNull()) setMouseTracking(true);
}

void PictureLabel::ShowHover(bool hover) {
  if (hover_.isNull() || hover == showsHover_) return;
  showsHover_ = hover;
  setPixmap(hover ? hover_ : normal_);
}

}  // namespace zelvo
