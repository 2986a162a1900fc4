#pragma once
// The window that writes an album's information: its year and its description. The album's
// names and cover stay as they are.
#include <QDialog>

#include "core/library/edit/library_edit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelvo::ui {

class TAlbumDetailsForm : public QDialog {
  Q_OBJECT

 public:
  TAlbumDetailsForm(const edit::AlbumDetails& details, QWidget* parent = nullptr);

  QLineEdit* YearEd = nullptr;
  QPlainTextEdit* DescriptionEd = nullptr;
  QLabel* UnstorableLabel = nullptr;
  QPushButton* SaveBt = nullptr;
  QPushButton* CancelBt = nullptr;

  // The details with the fields' year and description (windows-1251).
  edit::AlbumDetails EditedDetails() const;

 private:
  void ShowUnstorable();

  edit::AlbumDetails details_;
};

}  // namespace zelvo::ui
