/*
 * Shows search results as rows grouped by artist text. Each Group holds track numbers in the order
 * found, and firstRow_ holds the running row count of the groups, so finding a row is a binary
 * search rather than a walk. Texts are read from tracks_ only when a cell is asked for. Append
 * either inserts rows at the end or merges them under a layout change, and keeps persistent
 * indexes on their rows. Show must be called with tracks before Append adds anything.
 */
#include "ui/search/search_result_model.h"

#include <algorithm>

#include "core/library/catalogue/collation.h"
#include "ui/look/readable_colours.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

int SearchResultModel::rowCount(const QModelIndex& parent) const {
  // Show and Clear leave firstRow_ empty, which gives zero rows; otherwise its last entry is the
  // total.
  return parent.isValid() || firstRow_.empty() ? 0 : firstRow_.back();
}

int SearchResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

std::pair<std::size_t, std::size_t> SearchResultModel::Locate(int row) const {
  // The final entry, the total, is left out of the search; the first group start greater than the
  // row ends the row's group. With firstRow_ {0,3,5,9} and row 4, the search stops at 5, so the
  // group is 1 and the index in it is 4-3=1.
  const auto after = std::upper_bound(firstRow_.begin(), firstRow_.end() - 1, row);
  const auto group = static_cast<std::size_t>(after - firstRow_.begin() - 1);
  return {group, static_cast<std::size_t>(row - firstRow_[group])};
}

std::uint32_t SearchResultModel::TrackAt(int row) const {
  const auto [group, at] = Locate(row);
  return groups_[group]->tracks[at];
}

tlist SearchResultModel::Result(int row) const { return tracks_->Result(TrackAt(row)); }

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // Roles other than display go to StripedRowColour, whatever the column.
  if (role != Qt::DisplayRole) return ui::StripedRowColour(index.row(), role);
  const std::uint32_t track = TrackAt(index.row());
  switch (index.column()) {
    case 0:
      return FromCp1251(tracks_->Artist(track));
    case 1:
      return FromCp1251(tracks_->Album(track));
    // Column 2, and any column past it, shows the title.
    default:
      return FromCp1251(tracks_->Title(track));
  }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kCaptions[] = {"Исполнитель", "Альбом", "Трек"};
  return section >= 0 && section < 3 ? QString(kCaptions[section]) : QVariant();
}

std::size_t SearchResultModel::InsertionPoint(std::string_view artist) const {
  // The comparator makes the search return the first group that sorts strictly after the artist. A
  // new artist that collates equal to existing ones is therefore placed after them, which keeps
  // equal artists in the order found.
  const auto at = std::upper_bound(groups_.begin(), groups_.end(), artist, [](std::string_view a, const auto& group) {
    return CollateCompare(a, group->artist) < 0;
  });
  return static_cast<std::size_t>(at - groups_.begin());
}

SearchResultModel::Group& SearchResultModel::GroupOf(std::string_view artist, bool sortsLast) {
  // Groups are keyed by exact text, so two artist texts that collate equal but differ get separate
  // groups. The keys are views into tracks_ and are emptied in Show.
  if (const auto it = byArtist_.find(artist); it != byArtist_.end()) return *it->second;
  auto group = std::make_unique<Group>();
  group->artist = artist;
  // The reference is taken before the unique_ptr moves into groups_. The Group's address does not
  // change when groups_ shifts, which keeps byArtist_ and the pointers held in Append valid.
  Group& held = *group;
  byArtist_.emplace(artist, &held);
  const std::size_t at = sortsLast ? groups_.size() : InsertionPoint(artist);
  groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(at), std::move(group));
  return held;
}

void SearchResultModel::RecountRows() {
  // Built from scratch on each call: group sizes 3, 2 and 4 give {0,3,5,9}.
  firstRow_.assign(1, 0);
  firstRow_.reserve(groups_.size() + 1);
  for (const auto& group : groups_) firstRow_.push_back(firstRow_.back() + static_cast<int>(group->tracks.size()));
}

bool SearchResultModel::SortsAfterEveryRow(std::span<const std::uint32_t> found) const {
  // Results come artist by artist: only a change of artist needs a comparison.
  std::string_view previous;
  // With no groups the first artist needs no comparison.
  bool any = !groups_.empty();
  if (any) previous = groups_.back()->artist;
  for (const std::uint32_t track : found) {
    const std::string_view artist = tracks_->Artist(track);
    if (any && artist != previous) {
      if (CollateCompare(artist, previous) < 0) return false;
      // An artist seen before, among equally sorting ones, whose group is not the last.
      if (const auto it = byArtist_.find(artist); it != byArtist_.end() && it->second != groups_.back().get())
        return false;
    }
    previous = artist;
    any = true;
  }
  return true;
}

// The last group is kept while the artist stays the same, so the map is searched only when the
// artist changes. firstRow_ is rebuilt once, after the whole batch.
void SearchResultModel::AddAll(std::span<const std::uint32_t> found, bool sortLast) {
  Group* group = nullptr;
  for (const std::uint32_t track : found) {
    const std::string_view artist = tracks_->Artist(track);
    if (group == nullptr || group->artist != artist) group = &GroupOf(artist, sortLast);
    group->tracks.push_back(track);
  }
  RecountRows();
}

void SearchResultModel::Append(std::span<const std::uint32_t> found) {
  if (found.empty() || !tracks_) return;
  const int before = rowCount();
  if (SortsAfterEveryRow(found)) {
    // All the new rows land after the old ones, either in the last group or in new groups at the
    // end, so they form one block from the old count onward.
    beginInsertRows({}, before, before + static_cast<int>(found.size()) - 1);
    AddAll(found, true);
    endInsertRows();
    return;
  }
  // A merge: the persistent indexes (current row, selection) follow their rows.
  emit layoutAboutToBeChanged();
  // Each persistent row is saved as a group pointer and an index within that group. Tracks are
  // only pushed onto the end of a group, so an old row keeps its index inside its group.
  const QModelIndexList persistent = persistentIndexList();
  std::vector<std::pair<const Group*, std::size_t>> held;
  for (const QModelIndex& index : persistent) {
    const auto [group, at] = Locate(index.row());
    held.emplace_back(groups_[group].get(), at);
  }
  AddAll(found, false);
  QModelIndexList moved;
  for (int i = 0; i < persistent.size(); ++i) {
    const auto& [group, at] = held[static_cast<std::size_t>(i)];
    // Each persistent index needs a linear search for its group's new position.
    const auto position = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; });
    const int row = firstRow_[static_cast<std::size_t>(position - groups_.begin())] + static_cast<int>(at);
    moved.push_back(index(row, persistent[i].column()));
  }
  changePersistentIndexList(persistent, moved);
  emit layoutChanged();
}

void SearchResultModel::Show(std::shared_ptr<const FoundTracks> tracks) {
  beginResetModel();
  // A null tracks_, as from Clear, makes Append do nothing.
  tracks_ = std::move(tracks);
  groups_.clear();
  byArtist_.clear();
  firstRow_.clear();
  endResetModel();
}

}  // namespace zelvo
