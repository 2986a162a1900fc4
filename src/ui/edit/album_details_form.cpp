/*
 * A dialog that edits an album's year and description. The fields are filled from the details
 * after conversion from windows-1251. Every edit re-checks both fields for characters the library
 * cannot store, lists them in a label and disables Save while there are any. EditedDetails copies
 * the original details and replaces only the year and the description with the fields mapped to
 * library text.
 */
#include "ui/edit/album_details_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/songs/library_text.h"
#include "ui/access/accessible_names.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {

TAlbumDetailsForm::TAlbumDetailsForm(const edit::AlbumDetails& details, QWidget* parent)
    : QDialog(parent), details_(details) {
  setObjectName("AlbumDetailsForm");
  setWindowTitle("Сведения об альбоме " + FromCp1251(details.Album));
  // A year of "-" means no year and is shown as an empty field; EditedDetails writes "-" back for
  // an empty one.
  YearEd = new QLineEdit(details.Year == "-" ? QString() : FromCp1251(details.Year), this);
  YearEd->setObjectName("YearEd");
  YearEd->setMaxLength(20);
  QStringList description;
  for (const std::string& line : details.Description) description << FromCp1251(line);
  DescriptionEd = new QPlainTextEdit(description.join('\n'), this);
  DescriptionEd->setObjectName("DescriptionEd");
  DescriptionEd->setTabChangesFocus(true);
  UnstorableLabel = new QLabel(this);
  UnstorableLabel->setObjectName("UnstorableLabel");
  UnstorableLabel->setWordWrap(true);
  UnstorableLabel->setTextFormat(Qt::PlainText);
  SetAccessibleText(YearEd, "Год выпуска");
  SetAccessibleText(DescriptionEd, "Описание", "Строки описания альбома");
  SetAccessibleText(UnstorableLabel, QString(), "Знаки, которые библиотека не может сохранить");
  auto* buttons = new QDialogButtonBox(this);
  SaveBt = buttons->addButton("Со&хранить", QDialogButtonBox::AcceptRole);
  SaveBt->setObjectName("SaveBt");
  SaveBt->setDefault(true);
  CancelBt = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  CancelBt->setObjectName("CancelBt");

  auto* form = new QFormLayout;
  auto* yearCaption = new QLabel("&Год выпуска:", this);
  yearCaption->setBuddy(YearEd);
  auto* descriptionCaption = new QLabel("&Описание:", this);
  descriptionCaption->setBuddy(DescriptionEd);
  form->addRow(yearCaption, YearEd);
  form->addRow(descriptionCaption, DescriptionEd);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form, 1);
  layout->addWidget(UnstorableLabel);
  layout->addWidget(buttons);
  resize(460, 320);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(YearEd, &QLineEdit::textChanged, this, [this] { ShowUnstorable(); });
  connect(DescriptionEd, &QPlainTextEdit::textChanged, this, [this] { ShowUnstorable(); });
  // The label and the Save button get their state before the first edit.
  ShowUnstorable();
}

void TAlbumDetailsForm::ShowUnstorable() {
  QStringList found;
  // The year and the description are joined so that one loop checks both, line by line.
  const QStringList lines = (YearEd->text() + '\n' + DescriptionEd->toPlainText()).split('\n');
  for (const QString& line : lines) {
    for (const std::string& character : songs::UnstorableCharacters(line.toStdString())) {
      found << "«" + QString::fromStdString(character) + "»";
    }
  }
  // A character found on several lines is listed once.
  found.removeDuplicates();
  UnstorableLabel->setVisible(!found.isEmpty());
  UnstorableLabel->setText(found.isEmpty() ? QString()
                                           : "Библиотека не может сохранить эти знаки: " + found.join(", ") + ".");
  // Save is also the default button, so disabling it stops Enter from saving as well.
  SaveBt->setEnabled(found.isEmpty());
}

edit::AlbumDetails TAlbumDetailsForm::EditedDetails() const {
  edit::AlbumDetails details = details_;
  // The year is trimmed before mapping, so a year of only spaces becomes "-".
  const std::string year = songs::MapToLibraryText(YearEd->text().trimmed().toStdString()).Text;
  details.Year = year.empty() ? "-" : year;
  details.Description.clear();
  for (const QString& line : DescriptionEd->toPlainText().split('\n')) {
    details.Description.push_back(songs::MapToLibraryText(line.toStdString()).Text);
  }
  while (!details.Description.empty() && details.Description.back().empty()) details.Description.pop_back();
  return details;
}

}  // namespace zelvo::ui
