#include "ui/app/full_screen_view.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/pages/view/text_view.h"

namespace zelvo {

FullScreenView::FullScreenView(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FullScreenView");
  setAccessibleName("Текст во весь экран");
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setAlignment(Qt::AlignCenter);
  TitleLabel->setWordWrap(true);
  // Read as shown: the description tells what the changing text is.
  TitleLabel->setAccessibleDescription("Название текста");
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 8, 0, 0);
  layout_->addWidget(TitleLabel);
  column_ = new QHBoxLayout;
  column_->addStretch(1);
  column_->addStretch(1);
  layout_->addLayout(column_, 1);
}

namespace {

// The share of the screen's width the column of text takes: lines of a song are short, and
// a narrower column keeps the eye near the middle.
constexpr double kColumnShare = 0.6;
constexpr int kViewStretch = 1000;

}  // namespace

void FullScreenView::FitColumn() {
  if (view_ != nullptr) view_->setMaximumWidth(std::max(1, static_cast<int>(width() * kColumnShare)));
}

void FullScreenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitColumn();
}

void FullScreenView::SetTitleFont(const QFont& font) { titleFont_ = font; }

void FullScreenView::SetTitleZoom(int percent) {
  QFont font = titleFont_;
  font.setPointSizeF(titleFont_.pointSizeF() * percent / 100.0);
  TitleLabel->setFont(font);
}

void FullScreenView::Enter(ui::TextView* view, const QString& title) {
  view_ = view;
  // The page's own background and the title in the colour of the user's titles.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, view->palette().color(QPalette::Base));
  setPalette(colours);
  setAutoFillBackground(true);
  // The view grows up to the column's width; the stretches share what is left.
  column_->insertWidget(1, view, kViewStretch);
  FitColumn();
  view->show();
  SetTitle(title);
  setWindowTitle(title);
  showFullScreen();
  activateWindow();
  view->setFocus(Qt::OtherFocusReason);
}

void FullScreenView::SetTitle(const QString& title) {
  TitleLabel->setText(title);
  TitleLabel->setVisible(!title.isEmpty());
  setWindowTitle(title);
}

ui::TextView* FullScreenView::Release() {
  ui::TextView* view = view_;
  if (view != nullptr) {
    column_->removeWidget(view);
    view->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  view_ = nullptr;
  return view;
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit LeaveRequested();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FullScreenView::closeEvent(QCloseEvent* event) {
  if (view_ != nullptr) {
    event->ignore();
    emit LeaveRequested();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace zelvo
