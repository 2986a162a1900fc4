#pragma once
// The texts of one set list as a table: the title, the artist and the album. A text the
// library lacks is greyed and says "нет в библиотеке". Rows are moved by dragging; the
// model only reports the move, the window makes it in the store.
#include <QAbstractTableModel>
#include <vector>

#include "core/setlist/set_list.h"

namespace zelvo::ui {

class SetListTextsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetList(const setlist::SetList& list, std::vector<bool> inLibrary);
  bool InLibrary(int row) const { return row >= 0 && row < static_cast<int>(inLibrary_.size()) && inLibrary_[row]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 signals:
  // The text of row `from` dragged to stand before row `to` (rowCount(): at the end).
  void MoveRequested(int from, int to);

 private:
  std::vector<setlist::TextRef> texts_;
  std::vector<bool> inLibrary_;
};

}  // namespace zelvo::ui
