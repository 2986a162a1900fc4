// The update window's size and the places of its controls. The sizes below are outer sizes,
// the window manager's frame included; the client area is what the frame leaves, grown
// where the controls need more room for their texts.
#include <QEvent>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "ui/update/update_form.h"
#include "ui/windows/outer_size.h"

namespace zelvo {
namespace {

const QSize kHiddenStatisticsSize(340, 162);
const QSize kShownStatisticsMinimum(340, 300);
const QSize kShownStatisticsSize(340, 340);

constexpr int kMargin = 6;
constexpr int kButtonsTop = 102;
constexpr int kStatisticsTop = 132;
constexpr int kLeastStatisticsHeight = 100;
constexpr int kFrameChecks = 10;
constexpr int kFrameCheckInterval = 100;  // milliseconds

// What the window's frame and the log's group and frame take from the window's width at
// most: a generous guess, so that a line of this width shows whole.
constexpr int kLogSides = 22 + 12 + 2 * 8 + 2 * 6;

// A control's width: the designed one, or more where its text needs it.
int WidthFor(const QWidget& control, int designed) { return std::max(designed, control.sizeHint().width()); }

}  // namespace

int TUpdateForm::LeastLogWidth() const {
  return kShownStatisticsMinimum.width() - kLogSides - Stat->verticalScrollBar()->sizeHint().width();
}

void TUpdateForm::SetStatisticsShown(bool shown) {
  Group2->setVisible(shown);
  Label1->SetCaption(shown ? "Убрать статистику" : "Показать статистику");
  ApplyWindowSize();
}

void TUpdateForm::ApplyWindowSize() {
  const QMargins frame = FrameMargins(*this);
  appliedFrame_ = frame;
  // The window manager tells a frame that changes with the size limits some time later,
  // without an event to the window: the size follows it during the next second.
  frameChecks_ = kFrameChecks;
  if (isVisible()) QTimer::singleShot(kFrameCheckInterval, this, [this] { CheckFrameLater(); });
  const int buttonsWidth = WidthFor(*UpdateBT, 78) + 4 + WidthFor(*CancelUpdate, 78);
  const int leastWidth = 8 + WidthFor(*Label1, 150) + 8 + buttonsWidth + kMargin;
  const bool statisticsShown = !Group2->isHidden();
  const int leastHeight = statisticsShown ? kStatisticsTop + kLeastStatisticsHeight + kMargin
                                          : kButtonsTop + CancelUpdate->height() + kMargin;
  const QSize least(leastWidth, leastHeight);
  if (!statisticsShown) {
    const QSize client = ClientSizeFor(kHiddenStatisticsSize, frame, least);
    setMinimumSize(client);
    setMaximumSize(client);
    resize(client);
    return;
  }
  setMinimumSize(ClientSizeFor(kShownStatisticsMinimum, frame, least));
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(ClientSizeFor(kShownStatisticsSize, frame, least));
}

// The frame is known once the window manager has framed the window, and may change with the
// window's size limits (a frame for a window of fixed size has no grip): the outer size is
// then set again with the frame as it is.
void TUpdateForm::FollowFrame() {
  if (isVisible() && FrameMargins(*this) != appliedFrame_) ApplyWindowSize();
}

void TUpdateForm::CheckFrameLater() {
  if (--frameChecks_ <= 0) return;
  if (FrameMargins(*this) != appliedFrame_) {
    ApplyWindowSize();
    return;
  }
  QTimer::singleShot(kFrameCheckInterval, this, [this] { CheckFrameLater(); });
}

void TUpdateForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) FollowFrame();
}

void TUpdateForm::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  FollowFrame();
}

void TUpdateForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FollowFrame();
  const int inner = width() - 2 * kMargin;
  Group1->setGeometry(kMargin, 2, inner, 50);
  Browse->setGeometry(inner - 82, 18, 74, 26);
  UDTEd->setGeometry(8, 20, inner - 96, 22);
  Lbl->setGeometry(kMargin, 56, inner, 18);
  ProgressBar->setGeometry(kMargin, 78, inner, 18);
  Label1->setGeometry(8, 106, WidthFor(*Label1, 150), 18);
  const int cancelWidth = WidthFor(*CancelUpdate, 78);
  CancelUpdate->setGeometry(width() - kMargin - cancelWidth, kButtonsTop, cancelWidth, 26);
  const int updateWidth = WidthFor(*UpdateBT, 78);
  UpdateBT->setGeometry(CancelUpdate->x() - 4 - updateWidth, kButtonsTop, updateWidth, 26);
  // The statistics fill the window below the buttons.
  Group2->setGeometry(11, kStatisticsTop, width() - 22, height() - kStatisticsTop - kMargin);
  Stat->setGeometry(6, 18, Group2->width() - 12, Group2->height() - 24);
}

}  // namespace zelvo
