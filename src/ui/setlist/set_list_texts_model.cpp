/*
 * Shows one set list's texts from a copy, with a parallel flag per row telling whether the library
 * has that text. Missing texts are greyed, given a tooltip and marked in the title column. A drag
 * carries only the source row number, under the model's own MIME type. A drop emits MoveRequested
 * and reports failure, so the view changes nothing; the window then moves the text in the store
 * and calls SetList again.
 */
#include "ui/setlist/set_list_texts_model.h"

#include <QApplication>
#include <QMimeData>
#include <QPalette>

#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {
namespace {

// A private type, so only rows dragged from this model are accepted.
constexpr const char* kRowMimeType = "application/x-zelvo-set-list-row";

}  // namespace

void SetListTextsModel::SetList(const setlist::SetList& list, std::vector<bool> inLibrary) {
  beginResetModel();
  texts_ = list.Texts;
  inLibrary_ = std::move(inLibrary);
  // The flags are padded with false or cut to the text count. An empty vector, as when there is no
  // library, marks every text missing.
  inLibrary_.resize(texts_.size(), false);
  endResetModel();
}

int SetListTextsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

int SetListTextsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant SetListTextsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const setlist::TextRef& text = texts_[static_cast<std::size_t>(index.row())];
  const bool present = inLibrary_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      // The columns are title, artist and album, an order different from the fields' order.
      const std::string& name = index.column() == 0 ? text.Track : index.column() == 1 ? text.Artist : text.Album;
      QString shown = FromCp1251(name);
      // The accessible text gets the same suffix, so a screen reader also hears that the text is
      // missing.
      if (index.column() == 0 && !present) shown += " — нет в библиотеке";
      return shown;
    }
    case Qt::ForegroundRole:
      if (!present) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    case Qt::ToolTipRole:
      if (!present) return "Этого текста нет в открытой библиотеке: строка сохранена и откроется, когда текст появится.";
      return {};
    default: return {};
  }
}

QVariant SetListTextsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1.
  if (orientation == Qt::Vertical) return section + 1;
  static const char* const captions[] = {"Текст", "Исполнитель", "Альбом"};
  return section >= 0 && section < 3 ? QString(captions[section]) : QString();
}

Qt::ItemFlags SetListTextsModel::flags(const QModelIndex& index) const {
  // Drops land between rows (on the root); a row is dragged whole.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList SetListTextsModel::mimeTypes() const { return {kRowMimeType}; }

QMimeData* SetListTextsModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  // Only the first index's row is sent. The view selects one whole row, so every index shares that
  // row.
  data->setData(kRowMimeType, QByteArray::number(indexes.first().row()));
  return data;
}

bool SetListTextsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                                     const QModelIndex& parent) {
  if (action != Qt::MoveAction || data == nullptr || !data->hasFormat(kRowMimeType)) return false;
  bool ok = false;
  const int from = data->data(kRowMimeType).toInt(&ok);
  if (!ok || from < 0 || from >= rowCount()) return false;
  // row is -1 for a drop on an item or on empty space. On an item, the text goes before that item;
  // below the last row, it goes to the end.
  const int to = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
  emit MoveRequested(from, to);
  // The view must not remove the dragged row itself: the window lays the list out anew.
  return false;
}

}  // namespace zelvo::ui
