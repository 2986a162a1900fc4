#include "ui/search/search_result_model.h"

#include <algorithm>

#include "core/library/catalogue/collation.h"
#include "ui/look/readable_colours.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

int SearchResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || firstRow_.empty() ? 0 : firstRow_.back();
}

int SearchResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

std::pair<std::size_t, std::size_t> SearchResultModel::Locate(int row) const {
  const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end() - 1, row);
  const auto group = static_cast<std::size_t>(after - firstRow_.begin() - 1);
  return {group, static_cast<std::size_t>(row - firstRow_[group])};
}

const tlist& SearchResultModel::Result(int row) const {
  const auto [group, at] = Locate(row);
  return groups_[group]->rows[at];
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole) return ui::StripedRowColour(index.row(), role);
  const tlist& result = Result(index.row());
  switch (index.column()) {
    case 0:
      return FromCp1251(result.Artist);
    case 1:
      return FromCp1251(result.Album);
    default:
      return FromCp1251(result.Title);
  }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kCaptions[] = {"Исполнитель", "Альбом", "Трек"};
  return section >= 0 && section < 3 ? QString(kCaptions[section]) : QVariant();
}

std::size_t SearchResultModel::InsertionPoint(const std::string& artist) const {
  const auto at = std::upper_bound(groups_.begin(), groups_.end(), artist, [](const std::string& a, const auto& group) {
    return CollateCompare(a, group->artist) < 0;
  });
  return static_cast<std::size_t>(at - groups_.begin());
}

SearchResultModel::Group& SearchResultModel::GroupOf(const std::string& artist, bool sortsLast) {
  if (const auto it = byArtist_.find(artist); it != byArtist_.end()) return *it->second;
  auto group = std::make_unique<Group>();
  group->artist = artist;
  Group& held = *group;
  byArtist_.emplace(artist, &held);
  const std::size_t at = sortsLast ? groups_.size() : InsertionPoint(artist);
  groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(at), std::move(group));
  return held;
}

void SearchResultModel::RecountRows() {
  firstRow_.assign(1, 0);
  for (const auto& group : groups_) firstRow_.push_back(firstRow_.back() + static_cast<int>(group->rows.size()));
}

bool SearchResultModel::SortsAfterEveryRow(const std::vector<tlist>& results) const {
  // Results come artist by artist: only a change of artist needs a comparison.
  const std::string* previous = groups_.empty() ? nullptr : &groups_.back()->artist;
  for (const tlist& result : results) {
    if (previous != nullptr && result.Artist != *previous) {
      if (CollateCompare(result.Artist, *previous) < 0) return false;
      // An artist seen before, among equally sorting ones, whose group is not the last.
      if (const auto it = byArtist_.find(result.Artist); it != byArtist_.end() && it->second != groups_.back().get())
        return false;
    }
    previous = &result.Artist;
  }
  return true;
}

void SearchResultModel::Append(const std::vector<tlist>& results) {
  if (results.empty()) return;
  const int before = rowCount();
  if (SortsAfterEveryRow(results)) {
    beginInsertRows({}, before, before + static_cast<int>(results.size()) - 1);
    for (const tlist& result : results) GroupOf(result.Artist, true).rows.push_back(result);
    RecountRows();
    endInsertRows();
    return;
  }
  // A merge: the persistent indexes (current row, selection) follow their rows.
  emit layoutAboutToBeChanged();
  const QModelIndexList persistent = persistentIndexList();
  std::vector<std::pair<const Group*, std::size_t>> held;
  for (const QModelIndex& index : persistent) {
    const auto [group, at] = Locate(index.row());
    held.emplace_back(groups_[group].get(), at);
  }
  for (const tlist& result : results) GroupOf(result.Artist, false).rows.push_back(result);
  RecountRows();
  QModelIndexList moved;
  for (int i = 0; i < persistent.size(); ++i) {
    const auto position = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == held[static_cast<std::size_t>(i)].first; });
    const int row = firstRow_[static_cast<std::size_t>(position - groups_.begin())] + static_cast<int>(held[static_cast<std::size_t>(i)].second);
    moved.push_back(index(row, persistent[i].column()));
  }
  changePersistentIndexList(persistent, moved);
  emit layoutChanged();
}

void SearchResultModel::Clear() {
  beginResetModel();
  groups_.clear();
  byArtist_.clear();
  firstRow_.clear();
  endResetModel();
}

}  // namespace zelvo
