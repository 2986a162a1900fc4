#pragma once
// The search window's result list: rows of artist, album and track, kept sorted by the
// artist column (the user's locale, without regard to case); rows of equal artists stay in
// the order found. Rows arrive in batches of thousands: a batch that sorts after every row
// is appended, any other is merged in one layout change, so the view never redoes its work
// per row. The rows are striped in light colours with dark text whatever the palette.
#include <QAbstractTableModel>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app/app_state.h"

namespace zelvo {

class SearchResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Adds the results (windows-1251 texts; Artist, Album, Title) in the order found.
  void Append(const std::vector<tlist>& results);
  void Clear();
  // The result shown in a row.
  const tlist& Result(int row) const;

 private:
  // The rows of one artist text, in the order found.
  struct Group {
    std::string artist;
    std::vector<tlist> rows;
  };
  // Where a row lies: its group's position in groups_ and its index in the group.
  std::pair<std::size_t, std::size_t> Locate(int row) const;
  // The position for a new group: after every group that sorts before or equal to it.
  std::size_t InsertionPoint(const std::string& artist) const;
  // The artist's group, made when new: at the end when the caller knows that it sorts last.
  Group& GroupOf(const std::string& artist, bool sortsLast);
  void RecountRows();
  bool SortsAfterEveryRow(const std::vector<tlist>& results) const;

  std::vector<std::unique_ptr<Group>> groups_;  // sorted
  std::unordered_map<std::string, Group*> byArtist_;
  std::vector<int> firstRow_;  // of each group, plus the row count at the end
};

}  // namespace zelvo
