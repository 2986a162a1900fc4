/*
 * Shows the artist catalogue as a three-column table through Qt's model interface. Fill recomputes
 * rows_, a list of catalogue indices, with FilterArtists inside a model reset. Every cell is read
 * through RecordAt from the shared catalogue when it is drawn. chain_ is only a reference, so the
 * catalogue must outlive the model, and Fill must run again after the catalogue changes.
 */
#include "ui/windows/artist_table_model.h"

#include "core/library/catalogue/artist_filter.h"
#include "ui/look/readable_colours.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

ArtistTableModel::ArtistTableModel(const std::vector<tlist>& chain, QObject* parent)
    : QAbstractTableModel(parent), chain_(chain) {}

void ArtistTableModel::Fill(const QString& filter) {
  beginResetModel();
  // A character that no name of the library can hold matches no name.
  const std::string utf8 = filter.toStdString();
  ArtistSelection selection;
  if (FitsCp1251(utf8)) selection = FilterArtists(chain_, Utf8ToCp1251(utf8));
  rows_ = std::move(selection.Rows);
  listedTexts_ = selection.Texts;
  endResetModel();
}

const tlist& ArtistTableModel::RecordAt(int row) const {
  // Does no bounds check, so callers pass a listed row; ArtistAt checks the row first.
  return chain_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])];
}

QString ArtistTableModel::ArtistAt(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return FromCp1251(RecordAt(row).Artist);
}

int ArtistTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArtistTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ArtistTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int row = index.row();
  // Every role other than display goes to the striped-colour helper, which gets the row so that
  // alternate rows can differ.
  if (role != Qt::DisplayRole) return ui::StripedRowColour(row, role);
  switch (index.column()) {
    case kNumberColumn:
      // Counts the shown rows from 1, not the catalogue positions; the third listed artist shows
      // "3" whatever its index.
      return QString::number(row + 1);
    case kNameColumn:
      return ArtistAt(row);
    case kCountColumn:
      return FromCp1251(RecordAt(row).Count);
    default:
      return {};
  }
}

QVariant ArtistTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kNumberColumn:
      return QStringLiteral("№");
    case kNameColumn:
      return QStringLiteral("Исполнитель");
    case kCountColumn:
      return QStringLiteral("Кол-во текстов");
    default:
      return {};
  }
}

}  // namespace zelvo
