#pragma once
// The search window's result list: rows of artist, album and track, kept sorted by the
// artist column (the user's locale, without regard to case); rows of equal artists stay in
// the order found. A row is only the number of a found track (see FoundTracks): its texts
// are read when the row is drawn, so that taking over a hundred thousand results costs a
// few milliseconds. Rows arrive in batches: a batch that sorts after every row is appended,
// any other is merged in one layout change, so the view never redoes its work per row. The
// rows are striped in light colours with dark text whatever the palette.
#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/search/found_tracks.h"

namespace zelvo {

class SearchResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Empties the list; the tracks appended next are numbers in `tracks`.
  void Show(std::shared_ptr<const FoundTracks> tracks);
  // Adds the tracks (numbers in the tracks shown) in the order found.
  void Append(std::span<const std::uint32_t> found);
  void Clear() { Show(nullptr); }
  // The result shown in a row.
  tlist Result(int row) const;

 private:
  // The rows of one artist text, in the order found.
  struct Group {
    std::string_view artist;  // in the tracks shown
    std::vector<std::uint32_t> tracks;
  };
  // The track shown in a row.
  std::uint32_t TrackAt(int row) const;
  // Where a row lies: its group's position in groups_ and its index in the group.
  std::pair<std::size_t, std::size_t> Locate(int row) const;
  // The position for a new group: after every group that sorts before or equal to it.
  std::size_t InsertionPoint(std::string_view artist) const;
  // The artist's group, made when new: at the end when the caller knows that it sorts last.
  Group& GroupOf(std::string_view artist, bool sortsLast);
  void AddAll(std::span<const std::uint32_t> found, bool sortLast);
  void RecountRows();
  bool SortsAfterEveryRow(std::span<const std::uint32_t> found) const;

  std::shared_ptr<const FoundTracks> tracks_;
  std::vector<std::unique_ptr<Group>> groups_;  // sorted
  std::unordered_map<std::string_view, Group*> byArtist_;
  std::vector<int> firstRow_;  // of each group, plus the row count at the end
};

}  // namespace zelvo
