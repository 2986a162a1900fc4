#include "ui/app/name_box.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyle>

namespace zelvo {

NameBox::NameBox(QWidget* parent) : QComboBox(parent), names_(new QStringListModel(this)) {
  setModel(names_);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Every row is one line of text in one font, so all rows are as high as the first.
  if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
  const auto namesChanged = [this] { widthKnown_ = false; };
  connect(names_, &QAbstractItemModel::rowsInserted, this, namesChanged);
  connect(names_, &QAbstractItemModel::rowsRemoved, this, namesChanged);
  connect(names_, &QAbstractItemModel::modelReset, this, namesChanged);
  connect(names_, &QAbstractItemModel::dataChanged, this, namesChanged);
}

void NameBox::SetNames(const QStringList& names) { names_->setStringList(names); }

void NameBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  // The box a window opens with shows the last choice, the caret before it: typing starts a
  // new name instead of running into the shown one.
  if (event->reason() == Qt::ActiveWindowFocusReason && !focusedBefore_ && lineEdit() != nullptr) lineEdit()->selectAll();
  focusedBefore_ = true;
}

void NameBox::showPopup() {
  if (!widthKnown_ || view()->font() != measuredFont_) WidenDropDownToNames();
  QComboBox::showPopup();
}

// Every name is measured with the list's font, and only the widest is laid out as a row of
// the list for its margins: asking the list for every row's width lays out every name.
void NameBox::WidenDropDownToNames() {
  QAbstractItemView* list = view();
  const QFontMetricsF metrics(list->font());
  const QStringList names = names_->stringList();
  int widestRow = -1;
  qreal widest = -1;
  for (int row = 0; row < names.size(); ++row) {
    const qreal width = metrics.horizontalAdvance(names[row]);
    if (width > widest) {
      widest = width;
      widestRow = row;
    }
  }
  const int rowWidth = widestRow < 0 ? 0 : list->sizeHintForIndex(names_->index(widestRow)).width();
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(rowWidth + 2 * list->frameWidth() + scrollBar);
  widthKnown_ = true;
  measuredFont_ = list->font();
}

}  // namespace zelvo
