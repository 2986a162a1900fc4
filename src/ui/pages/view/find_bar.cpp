#include "ui/pages/view/find_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>

#include "ui/pages/view/text_view.h"

namespace zelvo::ui {
namespace {

// The box keeps room for this many letters; the bar takes two rows where one would leave
// it less than kRoomyBoxLetters.
constexpr int kLeastBoxLetters = 10;
constexpr int kRoomyBoxLetters = 20;

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

FindBar::FindBar(TextView* view) : QWidget(view), view_(view) {
  setObjectName("FindBar");
  setAccessibleName("Поиск в тексте");
  setAutoFillBackground(true);
  CreateControls();
  findTimer_.setSingleShot(true);
  findTimer_.setInterval(0);
  connect(&findTimer_, &QTimer::timeout, this, [this] { Refind(); });
  connect(view_, &TextView::PageShown, this, [this] {
    if (isVisible()) findTimer_.start();
  });
  view_->installEventFilter(this);
  // Esc closes the bar wherever the focus is in the window that shows the text, e.g. after
  // the search window has put a phrase in it; while the bar is closed, Esc is left alone.
  closeKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), view_, [this] { Close(); }, Qt::WindowShortcut);
  closeKey_->setEnabled(false);
  hide();
}

void FindBar::Arrange(bool twoRows) {
  if (twoRows_ == twoRows && grid_->count() > 0) return;
  twoRows_ = twoRows;
  const QList<QWidget*> controls{caption_, FindText, CountLabel, PreviousBt, NextBt, CaseBox, CloseBt};
  for (QWidget* control : controls) grid_->removeWidget(control);
  for (int column = 0; column < 7; ++column) grid_->setColumnStretch(column, 0);
  if (twoRows) {
    // The box over the whole width, the rest in the row below.
    grid_->addWidget(caption_, 0, 0);
    grid_->addWidget(FindText, 0, 1, 1, 5);
    grid_->addWidget(CloseBt, 0, 6);
    grid_->addWidget(CountLabel, 1, 1);
    grid_->addWidget(PreviousBt, 1, 2);
    grid_->addWidget(NextBt, 1, 3);
    grid_->addWidget(CaseBox, 1, 4);
    grid_->setColumnStretch(5, 1);
  } else {
    for (int column = 0; column < controls.size(); ++column) grid_->addWidget(controls[column], 0, column);
    grid_->setColumnStretch(1, 1);
  }
}

// One row when it leaves the box room for a phrase of some words, else two.
bool FindBar::NeedsTwoRows(int width) const {
  const QMargins margins = grid_->contentsMargins();
  int needed = margins.left() + margins.right() + 6 * grid_->horizontalSpacing() +
               FindText->fontMetrics().horizontalAdvance("x") * kRoomyBoxLetters;
  const QWidget* const others[] = {caption_, CountLabel, PreviousBt, NextBt, CaseBox, CloseBt};
  for (const QWidget* control : others) needed += std::max(control->sizeHint().width(), control->minimumWidth());
  return width < needed;
}

void FindBar::CreateControls() {
  caption_ = new QLabel("Найти:", this);
  FindText = new QLineEdit(this);
  FindText->setObjectName("FindText");
  FindText->setToolTip("Искать в тексте");
  FindText->setAccessibleName("Искать в тексте");
  FindText->setClearButtonEnabled(true);
  FindText->setMinimumWidth(FindText->fontMetrics().horizontalAdvance("x") * kLeastBoxLetters);
  caption_->setBuddy(FindText);
  CountLabel = new QLabel(this);
  CountLabel->setObjectName("CountLabel");
  // Read as shown ("2 из 5", "Не найдено"); the description tells what the count is.
  CountLabel->setAccessibleDescription("Найдено в тексте");
  CountLabel->setMinimumWidth(std::max(CountLabel->fontMetrics().horizontalAdvance("Не найдено"),
                                      CountLabel->fontMetrics().horizontalAdvance("999 из 999")));
  PreviousBt = MakeButton(this, "PreviousBt", "▲", "Найти ранее (Shift+F3)");
  NextBt = MakeButton(this, "NextBt", "▼", "Найти далее (F3)");
  // Short, so that the box keeps its room in a narrow view; the hint says it in full.
  CaseBox = new QCheckBox("Регистр", this);
  CaseBox->setObjectName("CaseBox");
  CaseBox->setToolTip("С учетом регистра");
  CaseBox->setAccessibleName("С учетом регистра");
  CloseBt = MakeButton(this, "CloseBt", "✕", "Закрыть (Esc)");

  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(4, 2, 4, 2);
  grid_->setSpacing(4);
  Arrange(false);
  setTabOrder(view_, FindText);
  setTabOrder(FindText, PreviousBt);
  setTabOrder(PreviousBt, NextBt);
  setTabOrder(NextBt, CaseBox);
  setTabOrder(CaseBox, CloseBt);

  FindText->installEventFilter(this);
  connect(FindText, &QLineEdit::textChanged, this, [this] { findTimer_.start(); });
  connect(CaseBox, &QCheckBox::toggled, this, [this] { findTimer_.start(); });
  connect(PreviousBt, &QToolButton::clicked, this, [this] { Previous(); });
  connect(NextBt, &QToolButton::clicked, this, [this] { Next(); });
  connect(CloseBt, &QToolButton::clicked, this, [this] { Close(); });
}

void FindBar::Open() {
  if (!isVisible()) {
    show();
    Place();
    findTimer_.start();
  }
  FindText->setFocus(Qt::ShortcutFocusReason);
  FindText->selectAll();
}

void FindBar::ShowPhrase(const QString& phrase, bool caseSensitive) {
  const QSignalBlocker quietBox(FindText);
  const QSignalBlocker quietCase(CaseBox);
  FindText->setText(phrase);
  CaseBox->setChecked(caseSensitive);
  show();
  Place();
  findTimer_.stop();
  Refind(true);
}

void FindBar::Close() {
  findTimer_.stop();
  spans_.clear();
  current_ = -1;
  view_->MarkFoundPlaces({}, -1);
  view_->SetBottomMargin(0);
  closeKey_->setEnabled(false);
  hide();
  view_->setFocus(Qt::OtherFocusReason);
}

void FindBar::FindNow() {
  findTimer_.stop();
  Refind();
}

void FindBar::Next() {
  if (!isVisible()) Open();
  if (findTimer_.isActive()) FindNow();
  if (spans_.empty()) return;
  current_ = (current_ + 1) % Count();
  ShowCurrent();
}

void FindBar::Previous() {
  if (!isVisible()) Open();
  if (findTimer_.isActive()) FindNow();
  if (spans_.empty()) return;
  current_ = (current_ <= 0 ? Count() : current_) - 1;
  ShowCurrent();
}

// The places of the phrase in the page now shown; the first one at or after the part in
// view becomes the current one, as a browser does while a phrase is typed.
void FindBar::Refind(bool fromStart) {
  spans_ = finder_.Find(*view_->document(), view_->PageNumber(), FindText->text(), CaseBox->isChecked());
  current_ = -1;
  if (!spans_.empty()) {
    const int top = fromStart ? 0 : view_->cursorForPosition(QPoint(0, 0)).position();
    const auto first = std::lower_bound(spans_.begin(), spans_.end(), static_cast<std::size_t>(top),
                                        [](const search::TextSpan& span, std::size_t at) { return span.begin < at; });
    current_ = first == spans_.end() ? 0 : static_cast<int>(first - spans_.begin());
  }
  ShowCurrent();
}

void FindBar::ShowCurrent() {
  if (current_ >= 0) {
    // The whole place in view, with a few lines around it when the view must scroll.
    QTextCursor cursor(view_->document());
    cursor.setPosition(static_cast<int>(spans_[static_cast<std::size_t>(current_)].begin));
    const QRect start = view_->cursorRect(cursor);
    cursor.setPosition(static_cast<int>(spans_[static_cast<std::size_t>(current_)].end));
    const QRect end = view_->cursorRect(cursor);
    const QRect place = start.united(end);
    const QRect shown = view_->viewport()->rect();
    if (!shown.contains(place)) {
      QScrollBar* bar = view_->verticalScrollBar();
      bar->setValue(bar->value() + place.center().y() - shown.height() / 3);
    }
  }
  Highlight();
  ShowCount();
}

// The view paints the marks of the places in view at each paint, scrolled or not.
void FindBar::Highlight() { view_->MarkFoundPlaces(spans_, current_); }

void FindBar::ShowCount() {
  if (FindText->text().isEmpty()) {
    CountLabel->clear();
  } else if (spans_.empty()) {
    CountLabel->setText("Не найдено");
  } else {
    CountLabel->setText(QString("%1 из %2").arg(current_ + 1).arg(Count()));
  }
}

// Below the text, between the view's frame and its horizontal scroll bar: the view's
// viewport gives up the bar's height, so that no line of the text lies under the bar.
void FindBar::Place() {
  closeKey_->setEnabled(true);
  Arrange(NeedsTwoRows(view_->viewport()->width()));
  grid_->activate();
  const int height = sizeHint().height();
  view_->SetBottomMargin(height);
  const QRect shown = view_->viewport()->geometry();
  setGeometry(shown.left(), shown.bottom() + 1, shown.width(), height);
  raise();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Resize && isVisible()) Place();
  if (watched == FindText && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier) {
        Previous();
      } else {
        Next();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelvo::ui
