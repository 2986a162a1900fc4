#include "ui/app/name_box.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QListView>
#include <QStyle>

namespace zelvo {

NameBox::NameBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Every row is one line of text in one font, so all rows are as high as the first.
  if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
  const auto namesChanged = [this] { widthKnown_ = false; };
  connect(model(), &QAbstractItemModel::rowsInserted, this, namesChanged);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, namesChanged);
  connect(model(), &QAbstractItemModel::modelReset, this, namesChanged);
  connect(model(), &QAbstractItemModel::dataChanged, this, namesChanged);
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
  int widestRow = -1;
  qreal widest = -1;
  for (int row = 0; row < count(); ++row) {
    const qreal width = metrics.horizontalAdvance(itemText(row));
    if (width > widest) {
      widest = width;
      widestRow = row;
    }
  }
  const int rowWidth =
      widestRow < 0 ? 0 : list->sizeHintForIndex(model()->index(widestRow, modelColumn(), rootModelIndex())).width();
  const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  list->setMinimumWidth(rowWidth + 2 * list->frameWidth() + scrollBar);
  widthKnown_ = true;
  measuredFont_ = list->font();
}

}  // namespace zelvo
