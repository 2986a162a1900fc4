#pragma once
// The rows of the artist list: number, name and text count of the catalogue's artists that
// pass the filter. The model holds indices into the catalogue, not copies of the names, so
// a library of ten thousand artists is filtered and shown without a pause.
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/app/app_state.h"

namespace zelvo {

class ArtistTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kNumberColumn, kNameColumn, kCountColumn, kColumnCount };

  // `chain` is the artist catalogue; Fill must run again whenever it changes.
  explicit ArtistTableModel(const std::vector<tlist>& chain, QObject* parent = nullptr);

  // Lists the catalogue's artists whose names begin with `filter` (see FilterArtists).
  void Fill(const QString& filter);

  QString ArtistAt(int row) const;
  // The name as the library stores it (windows-1251); row must be listed.
  const std::string& StoredArtistAt(int row) const { return RecordAt(row).Artist; }
  std::int64_t ListedTexts() const { return listedTexts_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const tlist& RecordAt(int row) const;

  const std::vector<tlist>& chain_;
  std::vector<std::int32_t> rows_;
  std::int64_t listedTexts_ = 0;
};

}  // namespace zelvo
