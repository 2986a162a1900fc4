/*
 * Builds a dialog in which the user either picks one of the given lists or types a new list name.
 * Typing a non-blank name disables the list, and ChosenList then returns -1. The caller reads
 * ChosenList and NewName after the dialog is accepted.
 */
#include "ui/setlist/add_to_list_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/access/accessible_names.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo::ui {

TAddToListForm::TAddToListForm(const std::vector<std::string>& names, const QString& textShown, int chosen,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("AddToListForm");
  setWindowTitle("Добавить в подборку");
  auto* what = new QLabel(textShown, this);
  what->setWordWrap(true);
  auto* listsCaption = new QLabel("&Подборка:", this);
  Lists = new QListWidget(this);
  Lists->setObjectName("Lists");
  for (const std::string& name : names) Lists->addItem(FromCp1251(name));
  Lists->setCurrentRow(chosen);
  SetBuddy(listsCaption, Lists);
  SetAccessibleText(Lists, "Подборка", "Подборка, в которую добавить текст");
  auto* newCaption = new QLabel("&Или новая подборка:", this);
  NewNameEd = new QLineEdit(this);
  NewNameEd->setObjectName("NewNameEd");
  SetBuddy(newCaption, NewNameEd);
  SetAccessibleText(NewNameEd, "Новая подборка", "Название новой подборки для текста; пусто: выбранная выше");
  AddBt = new QPushButton("&Добавить", this);
  AddBt->setObjectName("AddBt");
  // Enter adds unless focus is on Cancel, which never takes the default.
  AddBt->setDefault(true);
  CancelBt = new QPushButton("Отмена", this);
  CancelBt->setObjectName("CancelBt");
  CancelBt->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(AddBt);
  buttons->addWidget(CancelBt);
  auto* column = new QVBoxLayout(this);
  column->addWidget(what);
  column->addWidget(listsCaption);
  // The stretch factor gives the list any extra height.
  column->addWidget(Lists, 1);
  column->addWidget(newCaption);
  column->addWidget(NewNameEd);
  column->addLayout(buttons);
  resize(360, 320);

  connect(AddBt, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBt, &QPushButton::clicked, this, &QDialog::reject);
  // A double click accepts with the clicked row already current.
  connect(Lists, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // A name typed means a new list: the choice above no longer counts, and shows it.
  connect(NewNameEd, &QLineEdit::textChanged, this,
          [this](const QString& text) { Lists->setEnabled(text.trimmed().isEmpty()); });
}

// -1 means a new name was typed. The result can also be -1 when no row is current.
int TAddToListForm::ChosenList() const { return NewName().isEmpty() ? Lists->currentRow() : -1; }

// Trimming makes a name of only spaces count as empty, which matches the rule that enables the
// list.
QString TAddToListForm::NewName() const { return NewNameEd->text().trimmed(); }

}  // namespace zelvo::ui
