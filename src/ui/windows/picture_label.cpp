#include "ui/windows/picture_label.h"

#include <QMouseEvent>

namespace zelvo {

PictureLabel::PictureLabel(const QPixmap& normal, QWidget* parent, const QPixmap& hover)
    : QLabel(parent), normal_(normal), hover_(hover) {
  setPixmap(normal_);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!hover_.isNull()) setMouseTracking(true);
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  QLabel::mousePressEvent(event);
}

void PictureLabel::mouseMoveEvent(QMouseEvent* event) {
  ShowHover(true);
  QLabel::mouseMoveEvent(event);
}

void PictureLabel::enterEvent(QEnterEvent* event) {
  ShowHover(true);
  QLabel::enterEvent(event);
}

void PictureLabel::leaveEvent(QEvent* event) {
  ShowHover(false);
  QLabel::leaveEvent(event);
}

void PictureLabel::ShowHover(bool hover) {
  if (hover_.isNull() || hover == showsHover_) return;
  showsHover_ = hover;
  setPixmap(hover ? hover_ : normal_);
}

}  // namespace zelvo
