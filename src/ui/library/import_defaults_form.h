#pragma once
// The question an import asks once: the artist and album for the songs whose files name none.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zelvo::ui {

class TImportDefaultsForm : public QDialog {
  Q_OBJECT

 public:
  // Only the fields that some song needs are shown.
  TImportDefaultsForm(bool askArtist, bool askAlbum, QWidget* parent = nullptr);

  QLineEdit* ArtistEd = nullptr;
  QLineEdit* AlbumEd = nullptr;
  QPushButton* OkBt = nullptr;
  QPushButton* CancelBt = nullptr;
};

}  // namespace zelvo::ui
