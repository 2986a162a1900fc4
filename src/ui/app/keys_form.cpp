#include "ui/app/keys_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvo {

TKeysForm::TKeysForm(const std::vector<KeyRow>& rows, QWidget* parent) : QDialog(parent) {
  setObjectName("KeysForm");
  setWindowTitle("Клавиши");
  KeyList = new QTreeWidget(this);
  KeyList->setObjectName("KeyList");
  KeyList->setAccessibleName("Клавиши программы");
  KeyList->setColumnCount(2);
  KeyList->setHeaderLabels({"Клавиши", "Действие"});
  KeyList->setRootIsDecorated(false);
  KeyList->setAlternatingRowColors(true);
  for (const KeyRow& row : rows) new QTreeWidgetItem(KeyList, {row.Keys, row.Action});
  KeyList->resizeColumnToContents(0);
  KeyList->header()->setStretchLastSection(true);
  CloseBt = new QPushButton("Закрыть", this);
  CloseBt->setObjectName("CloseBt");
  CloseBt->setAccessibleName("Закрыть");
  CloseBt->setDefault(true);
  connect(CloseBt, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(KeyList, 1);
  layout->addWidget(CloseBt, 0, Qt::AlignRight);
  setTabOrder(KeyList, CloseBt);
  resize(460, 480);
}

}  // namespace zelvo
