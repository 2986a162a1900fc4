/*
 * Keeps a list widget's horizontal scroll range at the width of its widest item and tells when the
 * user picks a row. The widest width is cached in widest_ and follows the model's signals.
 * Inserted rows can only raise it. A removal that takes an item at least as wide as the cache sets
 * a flag, and the cache is measured again once the rows are gone. A reset zeroes it, and a font
 * change measures every row again. The delegate reports that width for every row, so the view's
 * scroll range follows each delayed relayout.
 */
#include "ui/app/text_list_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "core/library/catalogue/album_view.h"

namespace zelvo {

namespace {

// Every row is as wide as the widest item, so the view's own scroll range is that width.
class WidestItemDelegate : public QStyledItemDelegate {
 public:
  explicit WidestItemDelegate(TTextListBox* list) : QStyledItemDelegate(list), list_(list) {}
  // Only the width is replaced; the height stays what the base delegate measures for this row.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {list_->WidestItemWidth(), QStyledItemDelegate::sizeHint(option, index).height()};
  }

 private:
  TTextListBox* list_;
};

}  // namespace

TTextListBox::TTextListBox(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The delegate has the list as its parent, so the list owns it.
  setItemDelegate(new WidestItemDelegate(this));
  // Every way of changing the items goes through the model, so the widest width is kept
  // here rather than in wrappers around addItem/takeItem.
  QAbstractItemModel* itemModel = model();
  connect(itemModel, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
  connect(itemModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { RowsAboutToBeRemoved(first, last); });
  connect(itemModel, &QAbstractItemModel::rowsRemoved, this, [this] { RowsRemoved(); });
  connect(itemModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ModelReset(); });
}

// The model is cleared while the base class is destroyed; by then this part is gone.
TTextListBox::~TTextListBox() { model()->disconnect(this); }

void TTextListBox::SetItems(const QStringList& lines) {
  clear();
  addItems(lines);
}

int TTextListBox::ItemWidth(const QString& text) const {
  // The text is measured with one "x" added, which leaves a character of room after the longest
  // text; "ab" is measured as "abx".
  return QFontMetrics(font()).horizontalAdvance(text + QLatin1Char('x'));
}

int TTextListBox::WidestOfAll() const {
  int widest = 0;
  // Measures every row with the current font, so the cost grows with the number of items.
  for (int row = 0; row < count(); ++row) widest = std::max(widest, ItemWidth(item(row)->text()));
  return widest;
}

void TTextListBox::RowsInserted(int first, int last) {
  for (int row = first; row <= last; ++row) {
    // Only the added rows are measured: adding never makes the widest narrower.
    if (QListWidgetItem* added = item(row)) widest_ = std::max(widest_, ItemWidth(added->text()));
  }
  ApplyExtent();
}

void TTextListBox::RowsAboutToBeRemoved(int first, int last) {
  for (int row = first; row <= last; ++row) {
    QListWidgetItem* leaving = item(row);
    // Only an item as wide as the cached maximum can be the widest; removing narrower ones leaves
    // the cache right, so no full measurement is scheduled for them.
    if (leaving != nullptr && ItemWidth(leaving->text()) >= widest_) recomputeAfterRemoval_ = true;
  }
  // The range is about to shrink, so the view goes back to its left edge first.
  if (recomputeAfterRemoval_) horizontalScrollBar()->setValue(0);
}

void TTextListBox::RowsRemoved() {
  // Nothing wide left, so the cached width still holds.
  if (!recomputeAfterRemoval_) return;
  recomputeAfterRemoval_ = false;
  // This runs after the removal, so count() and item() no longer see the removed rows.
  widest_ = WidestOfAll();
  ApplyExtent();
}

void TTextListBox::ModelReset() {
  widest_ = 0;
  horizontalScrollBar()->setValue(0);
  ApplyExtent();
}

void TTextListBox::changeEvent(QEvent* event) {
  // The base class runs first, so font() already returns the new font when the rows are measured.
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    widest_ = WidestOfAll();
    ApplyExtent();
  }
}

// A delayed layout asks the delegate for its size hints again, which now carry the new widest
// width.
void TTextListBox::ApplyExtent() { scheduleDelayedItemsLayout(); }

bool TTextListBox::IsSeparatorRow(int row) const {
  const QListWidgetItem* line = item(row);
  return line != nullptr && IsSeparatorLine(line->text().toStdString());
}

void TTextListBox::keyPressEvent(QKeyEvent* event) {
  // The base class handles the key first, so the current row and selection read afterwards are the
  // ones the key left.
  QListWidget::keyPressEvent(event);
  TellPick();
}

void TTextListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  TellPick();
}

void TTextListBox::mouseMoveEvent(QMouseEvent* event) {
  const int before = currentRow();
  QListWidget::mouseMoveEvent(event);
  // Dragging with the button held moves the selection to another row.
  if (currentRow() != before) TellPick();
}

void TTextListBox::TellPick() {
  const QListWidgetItem* current = currentItem();
  // A current row that is not selected is not told as a choice.
  if (current != nullptr && current->isSelected()) emit Picked();
}

}  // namespace zelvo
