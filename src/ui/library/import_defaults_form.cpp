/*
 * Builds the question window for the artist and album given to imported songs whose files name
 * none. Each caption and field pair is hidden when its flag is false. The placeholders are only
 * shown in empty fields and are not values. The caller reads ArtistEd and AlbumEd after an
 * accepted result; both buttons close the window through QDialog's accept and reject.
 */
#include "ui/library/import_defaults_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/access/accessible_names.h"

namespace zelvo::ui {

TImportDefaultsForm::TImportDefaultsForm(bool askArtist, bool askAlbum, QWidget* parent) : QDialog(parent) {
  setObjectName("ImportDefaultsForm");
  setWindowTitle("Исполнитель и альбом");
  auto* intro = new QLabel("Не во всех файлах указаны исполнитель и альбом. Для этих текстов будут взяты:", this);
  intro->setWordWrap(true);
  ArtistEd = new QLineEdit(this);
  ArtistEd->setObjectName("ArtistEd");
  ArtistEd->setPlaceholderText("Неизвестный исполнитель");
  AlbumEd = new QLineEdit(this);
  AlbumEd->setObjectName("AlbumEd");
  AlbumEd->setPlaceholderText("Неизвестный");
  SetAccessibleText(ArtistEd, "Исполнитель", "Исполнитель текстов, в файлах которых он не указан");
  SetAccessibleText(AlbumEd, "Альбом", "Альбом текстов, в файлах которых он не указан");
  auto* form = new QFormLayout;
  auto* artistCaption = new QLabel("&Исполнитель:", this);
  artistCaption->setBuddy(ArtistEd);
  auto* albumCaption = new QLabel("&Альбом:", this);
  albumCaption->setBuddy(AlbumEd);
  form->addRow(artistCaption, ArtistEd);
  form->addRow(albumCaption, AlbumEd);
  // Caption and field are hidden together, so a question no song needs leaves no bare caption;
  // hidden fields still exist and are still read by the caller.
  for (auto [caption, field, shown] : {std::tuple{artistCaption, ArtistEd, askArtist}, std::tuple{albumCaption, AlbumEd, askAlbum}}) {
    caption->setVisible(shown);
    field->setVisible(shown);
  }
  auto* buttons = new QDialogButtonBox(this);
  OkBt = buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  OkBt->setObjectName("OkBt");
  OkBt->setDefault(true);
  CancelBt = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  CancelBt->setObjectName("CancelBt");
  // Accepting takes the fields as they stand; an empty field is not replaced by its placeholder
  // here.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

}  // namespace zelvo::ui
