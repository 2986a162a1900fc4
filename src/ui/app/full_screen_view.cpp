#include "ui/app/full_screen_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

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
}

void FullScreenView::Enter(ui::TextView* view, const QString& title) {
  view_ = view;
  // The page's own background and the title in the colour of the user's titles.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, view->palette().color(QPalette::Base));
  setPalette(colours);
  setAutoFillBackground(true);
  layout_->addWidget(view, 1);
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
  if (view != nullptr) layout_->removeWidget(view);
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
